#pragma once
// The seat of whoever drives the player's truck. Each frame it asks its source for the driver's
// input and hands it to the truck that is switched on; without a source the truck keeps the input
// it last had. The window's front end installs the phone's controls as the source, the headless
// demo an autopilot, tests a script.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "vehicle/driver_input.h"

namespace engine {
class GameObject;
}
namespace vehicle {
class Truck;
}

class TruckDriver : public engine::Component {
 public:
  // The input for this frame, with the truck as it is now and the frame's game time step.
  using Source = std::function<vehicle::DriverInput(const vehicle::Truck& truck, float dt)>;

  // --- Set by the scene: the trucks, index = truck index (the same list as SetControl's) --------
  std::vector<engine::GameObject*> Vehicle;

  std::string_view class_name() const override { return "TruckDriver"; }
  void reflect(engine::Reflector& r) override;
  void update() override;

  void set_source(Source source) { source_ = std::move(source); }
  bool has_source() const { return static_cast<bool>(source_); }
  // Told of the input handed to the truck each frame, exactly as handed over: a session recorder
  // keeps it, and setting that same input again replays the drive.
  void set_input_tap(std::function<void(const vehicle::DriverInput&)> tap) {
    tap_ = std::move(tap);
  }
  bool has_input_tap() const { return static_cast<bool>(tap_); }
  // The player's controls as `read` gives them, steered the way the current control mode steers,
  // with the pushes (keys, buttons, on-screen pedals) eased by the vehicle package's rates.
  static Source phone_controls(std::function<vehicle::RawControls()> read);

  // The truck being driven: the first of `Vehicle` that is switched on in the scene, or null.
  vehicle::Truck* truck() const;
  // The reset control: the truck goes back on the road at its last checkpoint.
  void reset();

 private:
  Source source_;
  std::function<void(const vehicle::DriverInput&)> tap_;
};
