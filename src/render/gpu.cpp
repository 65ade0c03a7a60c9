/*
 * Moves meshes, buffers and textures into OpenGL and issues indexed triangle draws, adding each
 * upload and draw to the caller's RenderStats. A mesh's vertex array remembers its buffers and
 * attribute layout, so a draw needs only that array bound; the draw functions bind neither it nor
 * a shader program, which the caller must do first. Instanced props add per-instance attributes to
 * the same array, while meshes without them read constant defaults. The context must be current
 * and its functions loaded beforehand.
 */
#include "render/gpu.h"

#include <cstdint>

#include "render/gl.h"
#include "render/mesh_data.h"
#include "render/road_mesh.h"
#include "render/terrain_mesh.h"

namespace render {
namespace {

// With a buffer bound, OpenGL reads its pointer arguments as byte offsets into that buffer, hence
// the cast.
void* at(std::size_t offset) {
  return reinterpret_cast<void*>(offset);
}

// The attribute captures the GL_ARRAY_BUFFER bound at this moment, and the setting is stored in
// the bound vertex array, so both must be bound first. Normalized bytes reach the shader as 0 to
// 1, 255 becoming 1.0.
void attrib(unsigned slot, int size, unsigned type, bool normalized, std::size_t stride,
            std::size_t offset) {
  gl::VertexAttribPointer(slot, size, type, normalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), at(offset));
  gl::EnableVertexAttribArray(slot);
}

void set_layout(Layout layout) {
  switch (layout) {
    case Layout::kLit:
      attrib(kAttribPos, 3, GL_FLOAT, false, sizeof(LitVertex), offsetof(LitVertex, pos));
      attrib(kAttribNormal, 3, GL_FLOAT, false, sizeof(LitVertex), offsetof(LitVertex, normal));
      attrib(kAttribUv, 2, GL_FLOAT, false, sizeof(LitVertex), offsetof(LitVertex, uv));
      attrib(kAttribColor, 4, GL_UNSIGNED_BYTE, true, sizeof(LitVertex),
             offsetof(LitVertex, color));
      // Four bytes are read starting at glow, so those bytes must stay together in LitVertex.
      attrib(kAttribExtra, 4, GL_UNSIGNED_BYTE, true, sizeof(LitVertex), offsetof(LitVertex, glow));
      break;
    case Layout::kTerrain:
      attrib(kAttribPos, 3, GL_FLOAT, false, sizeof(TerrainVertex), offsetof(TerrainVertex, pos));
      attrib(kAttribColor, 4, GL_UNSIGNED_BYTE, true, sizeof(TerrainVertex),
             offsetof(TerrainVertex, color));
      attrib(kAttribExtra, 4, GL_UNSIGNED_BYTE, true, sizeof(TerrainVertex),
             offsetof(TerrainVertex, weights));
      break;
    case Layout::kRoad:
      attrib(kAttribPos, 3, GL_FLOAT, false, sizeof(RoadVertex), offsetof(RoadVertex, pos));
      attrib(kAttribUv, 2, GL_FLOAT, false, sizeof(RoadVertex), offsetof(RoadVertex, uv));
      attrib(kAttribColor, 4, GL_UNSIGNED_BYTE, true, sizeof(RoadVertex),
             offsetof(RoadVertex, color));
      break;
    case Layout::kPosition:
      // The stride of 12 is three tightly packed floats.
      attrib(kAttribPos, 3, GL_FLOAT, false, 12, 0);
      break;
    case Layout::kBlob:
      attrib(kAttribPos, 3, GL_FLOAT, false, sizeof(BlobVertex), offsetof(BlobVertex, pos));
      attrib(kAttribUv, 2, GL_FLOAT, false, sizeof(BlobVertex), offsetof(BlobVertex, uv));
      attrib(kAttribExtra, 1, GL_FLOAT, false, sizeof(BlobVertex), offsetof(BlobVertex, strength));
      break;
  }
}

void count_upload(RenderStats& stats, std::size_t bytes) {
  ++stats.uploads;
  stats.upload_bytes += static_cast<long long>(bytes);
}

}  // namespace

// Vertices and indices together count as one upload in the stats.
GpuMesh upload_mesh(Layout layout, const void* vertices, std::size_t vertex_bytes,
                    const void* indices, std::size_t index_bytes, unsigned index_type,
                    RenderStats& stats) {
  GpuMesh m;
  m.index_type = index_type;
  gl::GenVertexArrays(1, &m.vao);
  gl::BindVertexArray(m.vao);
  gl::GenBuffers(1, &m.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertices, GL_STATIC_DRAW);
  gl::GenBuffers(1, &m.ibo);
  // The index buffer binding belongs to the vertex array, so it must be made while that array is
  // bound and not undone before the array is unbound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), indices,
                 GL_STATIC_DRAW);
  set_layout(layout);
  gl::BindVertexArray(0);
  // Any type but GL_UNSIGNED_SHORT counts as four bytes: 600 bytes are 300 short indices or 150
  // wide ones.
  m.index_count = static_cast<int>(index_bytes / (index_type == GL_UNSIGNED_SHORT ? 2 : 4));
  m.vertex_bytes = vertex_bytes;
  count_upload(stats, vertex_bytes + index_bytes);
  return m;
}

void update_mesh(GpuMesh& m, const void* vertices, std::size_t vertex_bytes, const void* indices,
                 std::size_t index_bytes, RenderStats& stats) {
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  // BufferData replaces the whole store, so the new data may have another size. The buffer's name
  // stays the same, so the layout recorded in the vertex array still holds.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertices, GL_STREAM_DRAW);
  m.vertex_bytes = vertex_bytes;
  std::size_t sent = vertex_bytes;
  // Null indices keep the old index buffer and count, so the new vertices must still cover every
  // index in it.
  if (indices) {
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), indices,
                   GL_STREAM_DRAW);
    m.index_count = static_cast<int>(index_bytes / (m.index_type == GL_UNSIGNED_SHORT ? 2 : 4));
    sent += index_bytes;
  }
  gl::BindVertexArray(0);
  count_upload(stats, sent);
}

void release(GpuMesh& m) {
  if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  // Clearing the struct keeps deleted names from being used again.
  m = {};
}

void point_instances(const GpuMesh& m, unsigned buffer, std::size_t first) {
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
  // The starting instance is built into the attribute offsets, since OpenGL 3.3 draws have no
  // base-instance argument. Another range of the buffer needs another call before its draw.
  const std::size_t base = first * sizeof(PropInstance);
  attrib(kAttribPlace, 4, GL_FLOAT, false, sizeof(PropInstance),
         base + offsetof(PropInstance, place));
  attrib(kAttribScale, 1, GL_FLOAT, false, sizeof(PropInstance),
         base + offsetof(PropInstance, scale));
  attrib(kAttribTint, 4, GL_UNSIGNED_BYTE, true, sizeof(PropInstance),
         base + offsetof(PropInstance, tint));
  // A divisor of 1 advances these attributes once per instance instead of once per vertex. The
  // vertex array stays bound for the draw.
  for (unsigned slot : {kAttribPlace, kAttribScale, kAttribTint}) gl::VertexAttribDivisor(slot, 1);
}

// These values apply where a vertex array has the instance attributes disabled: zero placement,
// scale 1 and white tint. They belong to the context, not to a mesh.
void reset_instance_defaults() {
  gl::VertexAttrib4f(kAttribPlace, 0, 0, 0, 0);
  gl::VertexAttrib1f(kAttribScale, 1);
  gl::VertexAttrib4f(kAttribTint, 1, 1, 1, 1);
}

unsigned upload_buffer(const void* data, std::size_t bytes, RenderStats& stats) {
  unsigned b = 0;
  gl::GenBuffers(1, &b);
  gl::BindBuffer(GL_ARRAY_BUFFER, b);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);
  count_upload(stats, bytes);
  return b;
}

unsigned upload_texture(const Texels& t, bool mipmaps, bool repeat, RenderStats& stats) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rgba.data());
  // Nearest between mip levels: the software rasteriser's trilinear filter costs a second lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const int wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mipmaps) {
    // The atlas's tiles must not bleed into each other at the smallest levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, repeat ? 1000 : 4);
    gl::GenerateMipmap(GL_TEXTURE_2D);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  count_upload(stats, t.rgba.size());
  return id;
}

void release_buffer(unsigned& b) {
  if (b) gl::DeleteBuffers(1, &b);
  b = 0;
}

void release_texture(unsigned& t) {
  if (t) glDeleteTextures(1, &t);
  t = 0;
}

void MultiDraw::add(const GpuMesh& m, int count, int first_index, int base_vertex) {
  if (count <= 0) return;
  const std::size_t size = m.index_type == GL_UNSIGNED_SHORT ? 2 : 4;
  counts.push_back(count);
  // Offsets are in bytes: first index 300 becomes 600 with short indices and 1200 with wide ones.
  // The ranges of one batch must share the index type of the mesh later given to draw_multi.
  offsets.push_back(at(static_cast<std::size_t>(first_index) * size));
  base_vertices.push_back(base_vertex);
}

void draw_multi(RenderStats& stats, Shader shader, const GpuMesh& m, const MultiDraw& d) {
  if (d.counts.empty()) return;
  // Zero doubles as "not measuring", as OpenGL never hands out that query name.
  unsigned query = 0;
  if (stats.measure_samples) {
    gl::GenQueries(1, &query);
    gl::BeginQuery(GL_SAMPLES_PASSED, query);
  }
  gl::MultiDrawElementsBaseVertex(
      GL_TRIANGLES, d.counts.data(), m.index_type, const_cast<const void* const*>(d.offsets.data()),
      static_cast<GLsizei>(d.counts.size()), const_cast<GLint*>(d.base_vertices.data()));
  if (query) {
    gl::EndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    // Asking for the result waits until the GPU has finished the draw, so measuring samples slows
    // the frame.
    gl::GetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    gl::DeleteQueries(1, &query);
    stats.samples_by_shader[static_cast<std::size_t>(shader)] += samples;
  }
  long long tris = 0;
  for (const int c : d.counts) tris += c / 3;
  // The whole batch counts as one draw call, however many ranges it holds.
  ++stats.draw_calls;
  stats.triangles += tris;
  stats.triangles_by_shader[static_cast<std::size_t>(shader)] += tris;
  ++stats.draws_by_shader[static_cast<std::size_t>(shader)];
}

void draw_indexed(RenderStats& stats, Shader shader, const GpuMesh& m, int count, int first_index,
                  int base_vertex, int instances) {
  if (count <= 0 || instances <= 0) return;
  const std::size_t size = m.index_type == GL_UNSIGNED_SHORT ? 2 : 4;
  const void* offset = at(static_cast<std::size_t>(first_index) * size);
  unsigned query = 0;
  if (stats.measure_samples) {
    gl::GenQueries(1, &query);
    gl::BeginQuery(GL_SAMPLES_PASSED, query);
  }
  if (instances > 1 || base_vertex == 0) {
    if (instances > 1)
      gl::DrawElementsInstanced(GL_TRIANGLES, count, m.index_type, offset, instances);
    else
      glDrawElements(GL_TRIANGLES, count, m.index_type, offset);
  } else {
    gl::DrawElementsBaseVertex(GL_TRIANGLES, count, m.index_type, const_cast<void*>(offset),
                               base_vertex);
  }
  if (query) {
    gl::EndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    gl::GetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    gl::DeleteQueries(1, &query);
    stats.samples_by_shader[static_cast<std::size_t>(shader)] += samples;
  }
  // 36 indices drawn as 50 instances count as 12 × 50 = 600 triangles, but still as one draw call.
  const long long tris = static_cast<long long>(count / 3) * instances;
  ++stats.draw_calls;
  stats.triangles += tris;
  stats.triangles_by_shader[static_cast<std::size_t>(shader)] += tris;
  ++stats.draws_by_shader[static_cast<std::size_t>(shader)];
}

}  // namespace render
