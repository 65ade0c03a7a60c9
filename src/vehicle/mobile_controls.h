#pragma once
// The vehicle package's on-screen driving controls, which the scene lays out: the steering wheel,
// the left and right buttons, the tilt gauge and the two pedals. It shows the steering control of
// the current control mode (the wheel, the gauge, or the buttons; the joystick mode shows the
// buttons), springs the wheel back once it is let go, moves the gauge's needle with the tilt, and
// says what the fingers hold. Where a finger is, the front end decides.
#include "engine/component.h"
#include "vehicle/driver_input.h"

namespace engine {
class GameObject;
class HoldControl;
class Image;
}  // namespace engine

namespace vehicle {

class MobileControls : public engine::Component {
 public:
  // --- Set by the scene --------------------------------------------------------------------------
  engine::GameObject* SteeringWheel = nullptr;  // with a HoldControl that is a wheel
  engine::GameObject* SteerLeft = nullptr;      // with a HoldControl each
  engine::GameObject* SteerRight = nullptr;
  engine::GameObject* TiltGauge = nullptr;  // a bar; its needle moves across it
  engine::Image* TiltNeedle = nullptr;
  engine::GameObject* Gas = nullptr;  // with a HoldControl each
  engine::GameObject* Brake = nullptr;

  std::string_view class_name() const override { return "MobileControls"; }
  void reflect(engine::Reflector& r) override;
  void on_enable() override;
  // Hidden with the HUD: whatever a finger held is let go.
  void on_disable() override;
  void update() override;

  // What the fingers hold on the controls that are on screen now.
  RawControls held() const;
  // The tilt the gauge shows, in degrees of device roll.
  void show_tilt(float degrees);

  // How fast a wheel let go of springs back: its turn shrinks by this rate per second,
  // exponentially.
  static constexpr float kWheelReturnRate = 6.0f;

 private:
  void show_mode();
};

}  // namespace vehicle
