#pragma once
// The keyboard's driving keys as the player holds them: each of left, right, gas and brake is on
// while any key bound to it is held. A person at the window and the demo's key driver both drive
// through this, so the driving model sees the same pushes from either.
#include <array>

#include "vehicle/driver_input.h"

namespace vehicle {

enum class DriveKey { kLeft, kRight, kGas, kBrake };
inline constexpr int kDriveKeyCount = 4;

class DriveKeys {
 public:
  // One key bound to `k` went down or up (two keys for one push count separately).
  void press(DriveKey k) { ++held_[index(k)]; }
  void release(DriveKey k) {
    if (held_[index(k)] > 0) --held_[index(k)];
  }
  bool down(DriveKey k) const { return held_[index(k)] > 0; }
  void release_all() { held_ = {}; }
  // The pushes of `raw` that these keys hold.
  void apply(RawControls& raw) const {
    raw.push_left = raw.push_left || down(DriveKey::kLeft);
    raw.push_right = raw.push_right || down(DriveKey::kRight);
    raw.push_gas = raw.push_gas || down(DriveKey::kGas);
    raw.push_brake = raw.push_brake || down(DriveKey::kBrake);
  }

 private:
  static std::size_t index(DriveKey k) { return static_cast<std::size_t>(k); }
  std::array<int, kDriveKeyCount> held_{};
};

}  // namespace vehicle
