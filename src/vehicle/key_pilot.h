#pragma once
// A driver with nothing but the four driving keys, each either held or not, as a person at a
// keyboard drives: it looks down the road as the autopilot does and wants the speeds the
// autopilot plans, then holds and lets go of the keys to get there, never changing a key sooner
// than kMinKeySeconds after its last change. It feels what the keys do to the wheel and pedals
// through the same shaper the driver seat uses. Its wins are the proof that the keyboard can
// drive the game.
#include <array>

#include "vehicle/autopilot.h"
#include "vehicle/control_shaper.h"
#include "vehicle/drive_keys.h"

namespace vehicle {

class KeyPilot {
 public:
  KeyPilot(const Route& route, const TruckSpec& spec);

  // The keys held for this frame of `dt` seconds.
  const DriveKeys& drive(const VehiclePose& pose, float dt);
  const DriveKeys& keys() const { return keys_; }
  // Every change of a key so far (presses and releases).
  int changes() const { return changes_; }
  // The shortest time a key stayed as it was between two changes (infinity before the second).
  float shortest_hold() const { return shortest_; }

  static constexpr float kMinKeySeconds = 0.15f;

 private:
  void want(DriveKey k, bool down);

  Autopilot aim_;
  ControlShaper feel_;
  SteerGeometry geometry_;
  DriveKeys keys_;
  std::array<float, kDriveKeyCount> since_{};  // seconds since each key's last change
  std::array<bool, kDriveKeyCount> changed_once_{};
  int steer_dir_ = 0;
  int changes_ = 0;
  float shortest_;
};

}  // namespace vehicle
