#pragma once
// Screens rendered off-screen: the program is driven to a named screen by a scenario of the
// runner's commands (the controllers' own operations, as a player's presses would reach them),
// then frames are drawn by the front end and read back. `truckgame screenshot`, the render smoke
// test and the frame benchmark use this.
#ifdef TG_HAVE_RENDER
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "render/frame_image.h"
#include "render/frontend.h"

namespace app {

class ScenarioSession;

class ShotSession {
 public:
  // An error when the program or the off-screen window cannot be made.
  static engine::Expected<std::unique_ptr<ShotSession>> create(
      const ProgramOptions& program, const render::FrontendOptions& front);
  ~ShotSession();

  // Every screen name: "boot", "menu", the menu's panels, "gameplay:N" (N = 1..15, "gameplay" is
  // level 1), "driving:N" (the autopilot some seconds into level N), the gameplay panels, each
  // full-screen ad and the consent form.
  static std::vector<std::string> screen_names();
  // Drives a fresh session to `screen`; an error for an unknown name or a screen that did not
  // come.
  engine::Status stage(std::string_view screen);

  // Headless frames of 1/60 s (nothing drawn).
  void run(double seconds);
  // Draws `frames` frames of 1/60 s and returns the last one.
  render::FrameImage shoot(int frames = 1);

  Program& program() { return *program_; }
  render::Frontend& front() { return *front_; }

 private:
  ShotSession() = default;
  engine::Status run_screen(std::string_view name);

  std::unique_ptr<Program> program_;
  std::unique_ptr<render::Frontend> front_;
  std::unique_ptr<ScenarioSession> script_;  // runs the screens' scenarios on program_
};

struct ScreenshotOptions {
  ProgramOptions program;
  std::string screen;
  std::string out;
  int width = 1280, height = 720;  // the window's size in pixels
  std::string log_path;            // the game's log lines go here too, when set
  bool inspector = false;          // the ad inspector beside the game
  // Print where each button of the screen is, by the path a scenario names it with, and the
  // full-screen ad's close button: what drives the window from outside (xdotool) needs them.
  bool list_controls = false;
};

// "WxH" with each side 160 to 7680 pixels; false for anything else.
bool parse_window_size(std::string_view text, int& width, int& height);

// `truckgame screenshot`: exit 0 written, 1 otherwise (one line on stderr says why).
int run_screenshot(const ScreenshotOptions& options);

}  // namespace app

#endif  // TG_HAVE_RENDER
