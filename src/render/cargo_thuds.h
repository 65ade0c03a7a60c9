#pragma once
// Hears the cargo: a box whose velocity changes sharply within a frame has struck something (the
// bed's side, the bed itself, the ground after falling off). On the bed its velocity is taken
// against the truck's, so braking, turning and bumps that move box and truck together stay quiet.
// Pure: the front end samples the driven truck's boxes each frame and plays what this returns.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace render {

struct CargoSample {
  std::uintptr_t id = 0;  // the same box keeps its id from frame to frame
  engine::Vec3 velocity;  // m/s, world
  bool on_bed = true;     // inside the volume over the bed
};

class CargoThuds {
 public:
  // A change of velocity (m/s within one frame) below this is the box riding or sliding along.
  static constexpr float kThreshold = 1.0f;
  // The change that makes the loudest thud.
  static constexpr float kLoudest = 6.0f;
  // After a thud the same box stays quiet this long: one impact, one sound.
  static constexpr float kQuietSeconds = 0.15f;
  // A longer frame (a stall, many physics steps at once) is not judged: its changes are not one
  // impact's.
  static constexpr float kLongestFrame = 0.05f;

  // This frame's thuds, loudness 0..1 each. `dt` is the frame's game time (0 while paused).
  std::vector<float> update(const engine::Vec3& truck_velocity,
                            const std::vector<CargoSample>& boxes, float dt);

 private:
  struct Track {
    engine::Vec3 velocity;  // against the truck while on the bed, else the world
    bool on_bed = true;
    float quiet = 0;
    bool seen = false;
  };
  std::unordered_map<std::uintptr_t, Track> boxes_;
};

}  // namespace render
