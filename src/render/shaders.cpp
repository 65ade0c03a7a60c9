/*
 * Holds the GLSL for the world's programs, compiles and links them, and sets the uniforms that
 * stay the same from frame to frame. Programs::build walks the shader list: link puts the shared
 * header before the vertex source, compiles both stages and returns a program id, then the uniform
 * locations are looked up and set_constants runs. The first failure ends the build and comes back
 * as an error carrying the driver's log. After that, use selects a program and loc gives the slots
 * for the uniforms left to the caller.
 */
#include "render/shaders.h"

#include "render/gl.h"
#include "render/sun.h"

namespace render {
namespace {

// Light and haze are worked out per vertex: the software rasteriser pays for every instruction
// of a fragment shader on every pixel, and the world's surfaces are small or gently curved.
constexpr const char* kHeader = R"(#version 330 core
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform float u_haze_half;
float haze(vec3 w) {
  if (u_haze_half <= 0.0) return 0.0;
  float k = length(w - u_eye) / u_haze_half;
  return 1.0 - exp2(-k * k);
}
)";

// With z equal to w, the sky lands at depth 1, on the far plane; the view enters only through
// u_ray.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 a_pos;
uniform mat3 u_ray;
out vec3 v_dir;
void main() {
  v_dir = u_ray * vec3(a_pos.xy, 1.0);
  gl_Position = vec4(a_pos.xy, 1.0, 1.0);
}
)";
// The sky: a gradient from the haze at the horizon to the zenith, the sun's glow, and a layer of
// clouds drifting overhead that thins out towards the horizon (u_time moves them, u_clouds says
// how many there are).
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_to_sun;
uniform float u_time;
uniform float u_clouds;
uniform sampler2D u_texture;
out vec4 frag;
void main() {
  vec3 d = normalize(v_dir);
  vec3 c = mix(u_horizon, u_zenith, smoothstep(-0.02, 0.5, d.y));
  float s = max(dot(d, u_to_sun), 0.0);
  c += vec3(1.0, 0.92, 0.75) * (0.25 * pow(s, 12.0) + pow(s, 600.0));
  if (u_clouds > 0.0 && d.y > 0.0) {
    vec2 uv = d.xz / (d.y + 0.12) * 0.16 + vec2(u_time * 0.004, u_time * 0.0015);
    float k = texture(u_texture, uv).r * u_clouds * smoothstep(0.0, 0.25, d.y);
    c = mix(c, vec3(0.97, 0.98, 1.0), k);
  }
  frag = vec4(c, 1.0);
}
)";

// The texture coordinates come from world x and z, so the pattern runs on across chunk borders
// without a stored uv. At 0.21 per metre it repeats about every 4.8 m.
constexpr const char* kTerrainVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_weights;
uniform mat4 u_model;
out vec3 v_color;
out vec4 v_weights;
out vec2 v_uv;
out float v_haze;
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  v_color = a_color.rgb;
  v_weights = a_weights;
  v_uv = w.xz * 0.21;
  v_haze = haze(w.xyz);
  gl_Position = u_view_proj * w;
}
)";
// Each texture channel holds one material's brightness, and the dot product blends the four by the
// vertex weights. A blended k of 0.5 gives 0.45 + 0.55 = 1, which leaves the baked colour as it is
// before the haze; darker texels dim it and brighter ones lift it.
constexpr const char* kTerrainFragment = R"(#version 330 core
in vec3 v_color;
in vec4 v_weights;
in vec2 v_uv;
in float v_haze;
uniform sampler2D u_texture;
uniform vec3 u_fog;
out vec4 frag;
void main() {
  float k = dot(texture(u_texture, v_uv), v_weights);
  frag = vec4(mix(v_color * (0.45 + 1.1 * k), u_fog, v_haze), 1.0);
}
)";

constexpr const char* kRoadVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
out vec3 v_color;
out vec2 v_uv;
out float v_haze;
void main() {
  vec4 w = u_model * vec4(a_pos, 1.0);
  v_color = a_color.rgb;
  v_uv = a_uv;
  v_haze = haze(w.xyz);
  gl_Position = u_view_proj * w;
}
)";
constexpr const char* kTexturedFragment = R"(#version 330 core
in vec3 v_color;
in vec2 v_uv;
in float v_haze;
uniform sampler2D u_texture;
uniform vec3 u_fog;
out vec4 frag;
void main() {
  frag = vec4(mix(texture(u_texture, v_uv).rgb * v_color, u_fog, v_haze), 1.0);
}
)";

// Everything lit at draw time, one at a time (u_model) or many at once (the instance's place).
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_extra;
layout(location = 5) in vec4 i_place;
layout(location = 6) in float i_scale;
layout(location = 7) in vec4 i_tint;
uniform mat4 u_model;
uniform vec3 u_to_sun;
uniform vec2 u_light;
uniform float u_time;
uniform vec2 u_lamps;
out vec3 v_color;
out vec2 v_uv;
out float v_haze;
void main() {
  vec3 p = a_pos * i_scale;
  p.x += a_extra.z * 0.16 * i_scale * sin(u_time * 1.7 + a_pos.z * 2.2 + i_place.x * 0.37 + i_place.z * 0.21);
  float c = cos(i_place.w), s = sin(i_place.w);
  vec3 placed = vec3(c * p.x + s * p.z, p.y, c * p.z - s * p.x) + i_place.xyz;
  vec3 n = vec3(c * a_normal.x + s * a_normal.z, a_normal.y, c * a_normal.z - s * a_normal.x);
  vec4 w = u_model * vec4(placed, 1.0);
  vec3 wn = normalize(mat3(u_model) * n);
  float light = u_light.x * (0.75 + 0.25 * wn.y) + u_light.y * max(dot(wn, u_to_sun), 0.0);
  float glow = clamp(a_extra.x + a_extra.y * u_lamps.x, 0.0, 1.0);
  v_color = a_color.rgb * mix(vec3(1.0), i_tint.rgb, a_extra.w) * mix(light, 1.3, glow);
  v_uv = a_uv;
  v_haze = haze(w.xyz);
  gl_Position = u_view_proj * w;
}
)";

// The normal is the slope of the two waves worked out by hand: each term is amplitude times wave
// number times cosine, negated. An amplitude or wave number changed in p.y has to change in
// v_normal too, or the light no longer fits the shape.
constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 a_pos;
uniform mat4 u_model;
uniform float u_time;
out vec3 v_normal;
out vec3 v_view;
out float v_haze;
void main() {
  vec3 p = (u_model * vec4(a_pos, 1.0)).xyz;
  float a = p.x * 0.31 + u_time * 1.1, b = p.z * 0.23 - u_time * 0.8 + p.x * 0.07;
  p.y += 0.07 * sin(a) + 0.05 * sin(b);
  v_normal = vec3(-0.07 * 0.31 * cos(a) - 0.05 * 0.07 * cos(b), 1.0, -0.05 * 0.23 * cos(b));
  v_view = u_eye - p;
  v_haze = haze(p);
  gl_Position = u_view_proj * vec4(p, 1.0);
}
)";
// f grows from 0.04 looking straight down to 1 at a grazing angle. It drives both the colour, from
// deep water to sky, and the alpha, from about 0.73 to 0.96, so the ground below shows through
// only with blending on.
constexpr const char* kWaterFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_view;
in float v_haze;
uniform vec3 u_fog;
uniform vec3 u_to_sun;
uniform vec3 u_zenith;
out vec4 frag;
void main() {
  vec3 n = normalize(v_normal), v = normalize(v_view);
  float f = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
  vec3 deep = vec3(0.04, 0.20, 0.28), sky = mix(u_fog, u_zenith, 0.35);
  vec3 c = mix(deep, sky, f);
  c += vec3(1.0, 0.95, 0.8) * pow(max(dot(reflect(-v, n), u_to_sun), 0.0), 90.0) * 0.8;
  frag = vec4(mix(c, u_fog, v_haze), mix(0.72, 0.96, f));
}
)";

// Soft shadows laid on the ground: darkest at the middle, gone at the rim.
constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in float a_strength;
out vec2 v_uv;
out float v_strength;
void main() {
  v_uv = a_uv;
  v_strength = a_strength * (1.0 - haze(a_pos));
  gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";
constexpr const char* kBlobFragment = R"(#version 330 core
in vec2 v_uv;
in float v_strength;
out vec4 frag;
void main() {
  float r = length(v_uv);
  frag = vec4(0.0, 0.0, 0.02, v_strength * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

struct Source {
  const char* vertex;
  const char* fragment;
};

// Indexed by the value of Shader, so the rows must keep the enum's order; a swapped pair would
// still compile and draw with the wrong program.
constexpr std::array<Source, kShaderCount> kSources{{
    {kSkyVertex, kSkyFragment},
    {kTerrainVertex, kTerrainFragment},
    {kRoadVertex, kTexturedFragment},
    {kLitVertex, kTexturedFragment},
    {kWaterVertex, kWaterFragment},
    {kBlobVertex, kBlobFragment},
}};

// In the order of Uniform, since build uses the enum's value as the index here and in locs_.
constexpr std::array<const char*, kUniformCount> kUniformNames{
    "u_view_proj", "u_model", "u_eye",     "u_fog",    "u_haze_half", "u_to_sun", "u_light",
    "u_time",      "u_lamps", "u_texture", "u_zenith", "u_horizon",   "u_ray",    "u_clouds"};

// On success the caller owns the shader object. On failure it is deleted here, and the log, cut to
// fit the buffer, goes into the error under the program's name.
engine::Expected<unsigned> compile(unsigned type, const std::string& source, const char* name) {
  const unsigned s = gl::CreateShader(type);
  const char* text = source.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  int ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl::DeleteShader(s);
    return engine::make_error(engine::ErrorKind::kUnavailable,
                              std::string(name) + " shader: " + log);
  }
  return s;
}

engine::Expected<unsigned> link(Shader which) {
  const Source& src = kSources[static_cast<std::size_t>(which)];
  const char* name = shader_name(which);
  // The fragment sources that do not need the shared helpers carry their own header.
  auto v = compile(GL_VERTEX_SHADER, std::string(kHeader) + src.vertex, name);
  if (!v) return v.error();
  auto f = compile(GL_FRAGMENT_SHADER, src.fragment, name);
  if (!f) {
    gl::DeleteShader(*v);
    return f.error();
  }
  const unsigned p = gl::CreateProgram();
  gl::AttachShader(p, *v);
  gl::AttachShader(p, *f);
  gl::LinkProgram(p);
  // A shader attached to a program is only marked for deletion and goes with the program, so both
  // can be let go before the link result is known.
  gl::DeleteShader(*v);
  gl::DeleteShader(*f);
  int ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    gl::DeleteProgram(p);
    return engine::make_error(engine::ErrorKind::kUnavailable,
                              std::string(name) + " program: " + log);
  }
  return p;
}

}  // namespace

const char* shader_name(Shader s) {
  switch (s) {
    case Shader::kSky:
      return "sky";
    case Shader::kTerrain:
      return "terrain";
    case Shader::kRoad:
      return "road";
    case Shader::kLit:
      return "lit";
    case Shader::kWater:
      return "water";
    case Shader::kBlob:
      return "shadow";
  }
  return "?";
}

// Deleting needs the context that built the programs to be current still. Slots at zero were never
// filled, as when build stopped at an earlier shader.
Programs::~Programs() {
  for (unsigned id : ids_)
    if (id) gl::DeleteProgram(id);
}

engine::Status Programs::build() {
  for (int i = 0; i < kShaderCount; ++i) {
    auto p = link(static_cast<Shader>(i));
    if (!p) return p.error();
    // The id and the locations go in before set_constants, which reads both through id and loc. A
    // failure later in the loop leaves the programs stored so far to the destructor.
    ids_[static_cast<std::size_t>(i)] = *p;
    for (int u = 0; u < kUniformCount; ++u)
      locs_[static_cast<std::size_t>(i)][static_cast<std::size_t>(u)] =
          gl::GetUniformLocation(*p, kUniformNames[static_cast<std::size_t>(u)]);
    set_constants(static_cast<Shader>(i));
  }
  gl::UseProgram(0);
  return {};
}

void Programs::use(Shader s) const {
  gl::UseProgram(id(s));
}

// Uniform values belong to the program object and outlast a switch to another program, so once per
// build is enough. A location of -1 means the program does not use that uniform, and it is
// skipped.
void Programs::set_constants(Shader s) const {
  gl::UseProgram(id(s));
  const engine::Vec3 sun = to_sun();
  const float to_sun_v[3] = {sun.x, sun.y, sun.z};
  const float fog[3] = {kHaze.x, kHaze.y, kHaze.z};
  if (const int l = loc(s, Uniform::kToSun); l >= 0) gl::Uniform3fv(l, 1, to_sun_v);
  if (const int l = loc(s, Uniform::kFog); l >= 0) gl::Uniform3fv(l, 1, fog);
  if (const int l = loc(s, Uniform::kLight); l >= 0) gl::Uniform2f(l, kAmbient, kDiffuse);
  if (const int l = loc(s, Uniform::kTexture); l >= 0) gl::Uniform1i(l, 0);
  // The shared haze function then takes half the colour at 330 m and 15/16 of it at 660 m.
  if (const int l = loc(s, Uniform::kHazeHalf); l >= 0) gl::Uniform1f(l, kHazeHalf);
}

}  // namespace render
