#pragma once
// The window: an SDL window with an OpenGL 3.3 core context, Dear ImGui for the 2D layers, and
// the program's engine and ads simulator behind it. Each frame takes the input, runs one engine
// step (also while the application is paused: then only the clocks and the queue move), and draws
// the world, the UI model, the banners and the full-screen ad layer. The game does not know it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/simulator.h"
#include "engine/engine.h"
#include "render/ad_layer.h"
#include "render/canvas_layout.h"
#include "render/cargo_thuds.h"
#include "render/chase_camera.h"
#include "render/drive_controls.h"
#include "render/fonts.h"
#include "render/frame_fence.h"
#include "render/frame_image.h"
#include "render/inspector.h"
#include "render/key_bindings.h"

namespace vehicle {
class Truck;
}

struct SDL_Window;
struct ImGuiContext;
struct ImFont;
union SDL_Event;

namespace render {

class GaragePreview;
class ToneAudio;
class WorldRenderer;

struct FrontendOptions {
  int width = 1280;
  int height = 720;
  // SDL's off-screen video driver: nothing is shown and no display is needed.
  bool offscreen = false;
  // Ask the display to pace the swaps; whether it does is for the window loop to find out.
  bool vsync = true;
  bool fullscreen = false;
  bool sound = true;
  std::string title = "Cargo Truck";
  // The ad inspector beside the game from the start (F1 toggles it), and what runs its faults.
  bool inspector = false;
  RunCommand run_command;
  // Told when the player sends the app to the background (true) and brings it back (false).
  std::function<void(bool paused)> on_app_pause;
};

// The frame's timings in seconds, for the benchmark.
struct FrameTimes {
  double step = 0;  // the engine's step
  double draw = 0;  // drawing, up to the GPU having finished
};

class Frontend {
 public:
  // An error when there is no video or no OpenGL 3.3 context.
  static engine::Expected<std::unique_ptr<Frontend>> create(engine::Engine& engine,
                                                            adsdk::Simulator& sdk,
                                                            const FrontendOptions& options);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // One frame of `real` ticks of wall-clock time. With `capture`, the finished frame is read back
  // into it before it is shown.
  void frame(engine::Ticks real, FrameImage* capture = nullptr);
  // The window was closed or the game asked to quit.
  bool quit_requested() const;
  // Waits for the GPU after each frame, so FrameTimes::draw counts the rendering itself.
  void set_finish_each_frame(bool on) { finish_each_frame_ = on; }
  const FrameTimes& last_times() const { return times_; }
  // The world's renderer, for what its last frame drew.
  const WorldRenderer& world_renderer() const { return *world_; }
  WorldRenderer& world_renderer() { return *world_; }

  // The game's canvas: the window, less the inspector's panel while it shows.
  CanvasView view() const { return CanvasView(game_width(), height_); }
  int game_width() const { return inspector_open_ ? std::max(1, width_ - panel_width_) : width_; }
  // Shows or hides the inspector; the window grows by the panel's width when it can, so the game
  // keeps its size.
  void set_inspector_open(bool open);
  bool inspector_open() const { return inspector_open_; }
  Inspector& inspector() { return *inspector_; }
  // What the driver seat handed the driven truck this frame: the phone's controls, mapped the
  // way the current control mode maps them.
  const vehicle::DriverInput& drive_input() const { return drive_input_; }
  // The sound device's player; null without sound or without a device.
  const ToneAudio* audio() const { return audio_.get(); }
  // Feeds an event as if it came from the window (tests drive the input this way).
  void handle_event(const SDL_Event& e);

  // F11: the window fills its display, or goes back to the size it had.
  void toggle_fullscreen();
  bool fullscreen() const { return fullscreen_; }
  // The driver accepted a swap interval (it may still not wait on it).
  bool vsync_accepted() const { return vsync_accepted_; }
  // SDL's off-screen driver: nothing is shown, so nothing can pace the swaps.
  bool offscreen() const { return offscreen_; }
  // Whether the last frame drew the world, or skipped it under an opaque picture or ad.
  bool world_drawn() const { return world_drawn_; }
  // Whether the last frame put a new picture on screen (first_frame.h says when it does not).
  bool presented() const { return presented_; }
  // The refresh rate the window's display reports, 0 when it does not say.
  int display_refresh_hz() const;

 private:
  Frontend(engine::Engine& engine, adsdk::Simulator& sdk);
  void refresh_ui();
  void pointer_down(float x, float y);
  void pointer_up(float x, float y);
  void pointer_move(float x, float y);
  void key_down(int key);
  void focus_changed(bool gained);
  void draw(FrameImage* capture);
  // An opaque full-window picture or ad hides the world: drawing it would cost a whole screen of
  // fragments every frame for nothing (the software renderer pays for each).
  bool world_hidden() const;
  void update_sound(const vehicle::Truck* driven);

  engine::Engine& engine_;
  adsdk::Simulator& sdk_;
  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  // Each window has its own ImGui context, made current while it works.
  ImGuiContext* imgui_ = nullptr;
  bool imgui_ready_ = false;
  Fonts fonts_;
  int width_ = 0, height_ = 0;
  bool quit_ = false;
  bool finish_each_frame_ = false;
  bool fullscreen_ = false;
  bool vsync_accepted_ = false;
  bool offscreen_ = false;
  bool world_drawn_ = false;
  bool presented_ = false;
  FrameFence fence_;
  FrameTimes times_;

  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<GaragePreview> garage_;
  std::unique_ptr<ToneAudio> audio_;
  CargoThuds thuds_;
  AdLayer ads_;
  ChaseCamera camera_;
  DriveControls controls_;
  ButtonFocus keyboard_;
  // The controls as the player holds them this frame, read by the driver seat's source; shared so
  // the seat never reads a front end that has gone.
  std::shared_ptr<vehicle::RawControls> held_ = std::make_shared<vehicle::RawControls>();
  vehicle::DriverInput drive_input_;
  bool has_truck_ = false;

  std::vector<UiItem> items_;
  engine::Button* hovered_ = nullptr;
  engine::Button* pressed_ = nullptr;
  engine::InputField* focused_ = nullptr;
  engine::Slider* dragging_ = nullptr;
  bool paused_by_focus_ = false;
  std::function<void(bool)> on_app_pause_;
  std::unique_ptr<Inspector> inspector_;
  ImFont* inspector_font_ = nullptr;
  bool inspector_open_ = false;
  int panel_width_ = 0;
  bool panel_took_press_ = false;
  double caret_clock_ = 0;
  std::vector<void*> pads_;
};

}  // namespace render
