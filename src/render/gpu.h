#pragma once
// The renderer's way to the GPU: meshes and textures sent once and drawn many times, every send
// and every draw counted, so a frame that uploads what did not change shows in the numbers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/atlas.h"
#include "render/shaders.h"

namespace render {

struct RenderStats {
  int draw_calls = 0;
  long long triangles = 0;
  int uploads = 0;  // buffers and textures sent
  long long upload_bytes = 0;
  std::array<long long, kShaderCount> triangles_by_shader{};
  std::array<int, kShaderCount> draws_by_shader{};
  // With `measure_samples`, each draw also counts the pixels it wrote (an occlusion query that
  // waits for the GPU: for measuring, never for play).
  bool measure_samples = false;
  std::array<long long, kShaderCount> samples_by_shader{};
};

// The vertex formats, by the attribute slots of shaders.h.
enum class Layout {
  kLit,       // LitVertex
  kTerrain,   // TerrainVertex
  kRoad,      // RoadVertex
  kPosition,  // three floats
  kBlob,      // BlobVertex
};

// A ground shadow's vertex.
struct BlobVertex {
  float pos[3];
  float uv[2];
  float strength;
};

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int index_count = 0;
  unsigned index_type = 0x1405;  // GL_UNSIGNED_INT
  std::size_t vertex_bytes = 0;
};

GpuMesh upload_mesh(Layout layout, const void* vertices, std::size_t vertex_bytes,
                    const void* indices, std::size_t index_bytes, unsigned index_type,
                    RenderStats& stats);
template <class V, class I>
GpuMesh upload_mesh(Layout layout, const std::vector<V>& v, const std::vector<I>& i,
                    RenderStats& stats) {
  return upload_mesh(layout, v.data(), v.size() * sizeof(V), i.data(), i.size() * sizeof(I),
                     sizeof(I) == 2 ? 0x1403u : 0x1405u, stats);
}
// Replaces a mesh's vertices (and indices when given) with new ones of any size.
void update_mesh(GpuMesh& m, const void* vertices, std::size_t vertex_bytes, const void* indices,
                 std::size_t index_bytes, RenderStats& stats);
void release(GpuMesh& m);

// Instances for a lit mesh, read from `buffer` (PropInstance records) from `first` on.
struct PropInstance {
  float place[4];  // x, y, z, yaw in radians
  float scale;
  std::uint8_t tint[4];
};
static_assert(sizeof(PropInstance) == 24, "packed for the GPU");
void point_instances(const GpuMesh& m, unsigned buffer, std::size_t first);
// What a lit mesh drawn without instances reads in their place: at the origin, unscaled, untinted.
void reset_instance_defaults();

unsigned upload_buffer(const void* data, std::size_t bytes, RenderStats& stats);
unsigned upload_texture(const Texels& t, bool mipmaps, bool repeat, RenderStats& stats);
void release_buffer(unsigned& b);
void release_texture(unsigned& t);

// One draw call of many ranges of the bound mesh, each with its own base vertex: what a list of
// terrain chunks costs the driver once instead of once per chunk.
struct MultiDraw {
  std::vector<int> counts;
  std::vector<const void*> offsets;
  std::vector<int> base_vertices;
  void clear() {
    counts.clear();
    offsets.clear();
    base_vertices.clear();
  }
  void add(const GpuMesh& m, int count, int first_index, int base_vertex);
};
void draw_multi(RenderStats& stats, Shader shader, const GpuMesh& m, const MultiDraw& d);

// Draws and counts: `count` indices from `first_index` of the bound mesh.
void draw_indexed(RenderStats& stats, Shader shader, const GpuMesh& m, int count,
                  int first_index = 0, int base_vertex = 0, int instances = 1);

}  // namespace render
