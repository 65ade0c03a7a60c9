#pragma once
// What the truck's engine sounds like at a moment, from the gearbox's own numbers: the engine's
// speed (the road speed over the gear's top speed, never below idle) sets the pitch, so it climbs
// through each gear and drops at every upshift; the load (the throttle while the gear pulls, none
// during a shift) sets how loud and how rough it is. Pure, so it is tested without a sound device.
#include "vehicle/drivetrain.h"

namespace render {

struct EngineNote {
  float rpm = 0;   // engine speed as a share of the redline, idle included (kIdleRpm..1.1)
  float load = 0;  // 0 coasting or shifting, 1 full throttle in gear
  float hz = 0;    // the hum's fundamental
  float gain = 0;  // 0..1 before the global volume
};

struct EngineReading {
  int gear = 1;     // 1..gears, -1 backing up
  float speed = 0;  // m/s along the truck's forward axis
  float throttle = 0;
  float brake = 0;
  bool shifting = false;
};

inline constexpr float kIdleRpm = 0.22f;
inline constexpr float kIdleHz = 42.0f;
inline constexpr float kRedlineHz = 150.0f;

EngineNote engine_note(const vehicle::DrivetrainSpec& spec, const EngineReading& reading);

}  // namespace render
