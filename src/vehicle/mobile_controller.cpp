/*
 * Holds the process-wide control mode and converts modes to and from text. One name table, indexed
 * by the enum's value, serves both directions.
 */
#include "vehicle/mobile_controller.h"

#include <array>

namespace vehicle {
namespace {
constexpr std::array<std::string_view, 4> kModeNames{"TouchScreen", "Gyroscope", "SteeringWheel",
                                                     "Joystick"};
}

ControllerMode MobileController::mode_ = MobileController::kDefaultMode;

std::string_view controller_mode_name(ControllerMode m) {
  // A negative value becomes a huge index here, so the one range check catches it too.
  const auto i = static_cast<std::size_t>(m);
  return i < kModeNames.size() ? kModeNames[i] : "?";
}

void MobileController::reflect_static(engine::Reflector& r) {
  r.field("mode", mode_);
}

}  // namespace vehicle

std::optional<vehicle::ControllerMode> engine::EnumText<vehicle::ControllerMode>::from(
    std::string_view s) {
  // Accepts the exact name or its number: "Gyroscope" and "1" give the same mode.
  for (std::size_t i = 0; i < vehicle::kModeNames.size(); ++i)
    if (s == vehicle::kModeNames[i] || s == std::to_string(i))
      return static_cast<vehicle::ControllerMode>(i);
  return std::nullopt;
}
