#pragma once
// The vehicle package's one global input setting: how a phone steers the truck. The game only
// writes it; the driving model reads it each frame to pick its input. Process-wide, like the
// package's own setting, with a restore for tests and scenarios.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect.h"

namespace vehicle {

enum class ControllerMode : std::int32_t {
  TouchScreen = 0,
  Gyroscope = 1,
  SteeringWheel = 2,
  Joystick = 3
};

std::string_view controller_mode_name(ControllerMode m);

class MobileController {
 public:
  static ControllerMode mode() { return mode_; }
  static void set_mode(ControllerMode m) { mode_ = m; }

  // The value a freshly started process has.
  static void restore_statics() { mode_ = kDefaultMode; }
  // `mode`, for the scenario runner.
  static void reflect_static(engine::Reflector& r);

  static constexpr ControllerMode kDefaultMode = ControllerMode::TouchScreen;

 private:
  static ControllerMode mode_;
};

}  // namespace vehicle

template <>
struct engine::EnumText<vehicle::ControllerMode> {
  static std::string to(vehicle::ControllerMode m) {
    return std::string(vehicle::controller_mode_name(m));
  }
  static std::optional<vehicle::ControllerMode> from(std::string_view s);
};
