#pragma once
// The world's shader programs: sources, the attribute slots their vertex formats share, and the
// uniforms each reads. The benchmark's bare floor program compiles these same sources.
#include <array>
#include <string>

#include "engine/status.h"

namespace render {

enum class Shader { kSky, kTerrain, kRoad, kLit, kWater, kBlob };
inline constexpr int kShaderCount = 6;
const char* shader_name(Shader s);

// Vertex attribute slots, the same in every program that reads them.
enum Attrib : unsigned {
  kAttribPos = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribColor = 3,
  kAttribExtra = 4,  // lit: glow, lamp, sway, tinted; terrain: material weights; blob: strength
  kAttribPlace = 5,  // an instance's x, y, z and yaw in radians
  kAttribScale = 6,
  kAttribTint = 7,
};

enum class Uniform {
  kViewProj,
  kModel,
  kEye,
  kFog,
  kHazeHalf,  // metres to half haze; 0 turns the haze off
  kToSun,
  kLight,  // ambient, diffuse
  kTime,
  kLamps,  // brake
  kTexture,
  kZenith,
  kHorizon,
  kRay,     // sky: screen (x, y, 1) to a world direction
  kClouds,  // sky: 0 no clouds, 1 the usual many
};
inline constexpr int kUniformCount = 14;

class Programs {
 public:
  Programs() = default;
  Programs(const Programs&) = delete;
  Programs& operator=(const Programs&) = delete;
  ~Programs();

  // Needs a current OpenGL 3.3 context with the entry points loaded.
  engine::Status build();
  unsigned id(Shader s) const { return ids_[static_cast<std::size_t>(s)]; }
  int loc(Shader s, Uniform u) const {
    return locs_[static_cast<std::size_t>(s)][static_cast<std::size_t>(u)];
  }
  void use(Shader s) const;

 private:
  // The sun, the haze and the texture unit, which every program reads the same way.
  void set_constants(Shader s) const;
  std::array<unsigned, kShaderCount> ids_{};
  std::array<std::array<int, kUniformCount>, kShaderCount> locs_{};
};

}  // namespace render
