#include "vehicle/key_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vehicle {
namespace {

// Steering: a key goes down when the wheel is this far (share of the lock) from where it should
// be, and comes up once it is this close.
constexpr float kSteerOn = 0.07f;
constexpr float kSteerOff = 0.02f;
// The wheel on keys swings about where it should be, so bends are taken with less sideways pull
// than the autopilot plans for (m/s²).
constexpr float kBendAccel = 1.2f;
// Speed, m/s against the plan: gas below it, brake well above it.
constexpr float kGasOn = 0.6f;
constexpr float kGasOff = 0.0f;
constexpr float kBrakeOn = 1.0f;
constexpr float kBrakeOff = 0.3f;
// A brake tap is let go once the pedal is this far down: the cargo slides under a hard stop.
constexpr float kBrakeCap = 0.35f;

}  // namespace

KeyPilot::KeyPilot(const Route& route, const TruckSpec& spec)
    : aim_(route,
           [&spec] {
             AutopilotParams p = autopilot_params(spec);
             p.lateral_accel = std::min(p.lateral_accel, kBendAccel);
             return p;
           }()),
      geometry_(steer_geometry(spec)),
      shortest_(std::numeric_limits<float>::infinity()) {
  since_.fill(std::numeric_limits<float>::infinity());
}

void KeyPilot::want(DriveKey k, bool down) {
  const auto i = static_cast<std::size_t>(k);
  if (keys_.down(k) == down || since_[i] < kMinKeySeconds) return;
  if (changed_once_[i]) shortest_ = std::min(shortest_, since_[i]);
  changed_once_[i] = true;
  since_[i] = 0;
  ++changes_;
  if (down) {
    keys_.press(k);
  } else {
    keys_.release(k);
  }
}

const DriveKeys& KeyPilot::drive(const VehiclePose& pose, float dt) {
  for (float& s : since_) s += dt;
  const DriverInput aim = aim_.drive(pose, dt);

  const float err = aim.steer - feel_.push_steer();
  if (std::fabs(err) <= kSteerOff) {
    steer_dir_ = 0;
  } else if (err > kSteerOn) {
    steer_dir_ = 1;
  } else if (err < -kSteerOn) {
    steer_dir_ = -1;
  }
  want(DriveKey::kRight, steer_dir_ > 0);
  want(DriveKey::kLeft, steer_dir_ < 0);

  const float over = pose.speed - aim_.target_speed();
  const bool gas = keys_.down(DriveKey::kGas) ? over < -kGasOff : over < -kGasOn;
  bool brake = keys_.down(DriveKey::kBrake) ? over > kBrakeOff : over > kBrakeOn;
  if (brake && keys_.down(DriveKey::kBrake) && feel_.push_brake() >= kBrakeCap) brake = false;
  want(DriveKey::kBrake, brake);
  want(DriveKey::kGas, gas && !brake);

  // What the keys now held do to the wheel and pedals, as the seat's shaper does it: every
  // mode takes the pushes the same way.
  RawControls held;
  keys_.apply(held);
  feel_.step(ControllerMode::TouchScreen, held, geometry_, pose.speed, dt);
  return keys_;
}

}  // namespace vehicle
