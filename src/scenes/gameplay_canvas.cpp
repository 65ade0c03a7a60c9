#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "gameplay/hud.h"
#include "scenes/gameplay_parts.h"
#include "vehicle/mobile_controls.h"

// The gameplay scene's canvas (1280x720): the HUD, the driving controls and the panels that the
// controllers switch. Buttons are bound by build_gameplay_scene.
//
// Banners can be up during play: the small one at the top-right, and the medium rectangle at the
// bottom-right (it stays from the menu on the legacy tile path, and comes with every panel). The
// window stretches the device's screen, so at any window shape they cover the right 25% of the
// top 7% and the right 24% of the bottom 35%: nothing the player acts on lies there. The pedals
// sit on the right edge between the two, where a right thumb rests.
namespace scenes::gameplay_parts {
namespace {

constexpr engine::Color kPanelColor{0.08f, 0.10f, 0.14f, 0.96f};
constexpr engine::Color kButtonColor{0.95f, 0.62f, 0.12f, 1.0f};
constexpr engine::Color kControlColor{0.08f, 0.09f, 0.11f, 0.62f};
// Nearly opaque: a rock, a tree or the bright sky behind a thinner map hides the road's dots.
constexpr engine::Color kMapColor{0.05f, 0.07f, 0.09f, 0.88f};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGold{1.0f, 0.85f, 0.2f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.35f, 0.28f, 1.0f};

constexpr int kHudLayer = 0;
constexpr int kPanelLayer = 10;
constexpr int kBannerLayer = 20;
constexpr int kLoadingLayer = 100;

constexpr float kButtonWidth = 360;
constexpr float kButtonHeight = 64;
constexpr float kButtonGap = 80;
constexpr float kWindowWidth = 560;
// Windows sit a little low, under the band where "Congratulations!" and "Time's Up!" show.
constexpr float kWindowDrop = 50;
constexpr int kRouteDots = 40;

engine::Text& add_text(engine::GameObject& o, std::string text, engine::UiRect rect, float size,
                       engine::Color color = kWhite) {
  auto& t = o.add_component<engine::Text>();
  t.text = std::move(text);
  t.rect = rect;
  t.font_size = size;
  t.color = color;
  return t;
}

engine::GameObject& add_button(engine::GameObject& parent, std::string name, std::string label,
                               engine::UiRect rect, int layer) {
  engine::GameObject& o = parent.add_child(std::move(name));
  auto& img = o.add_component<engine::Image>();
  img.rect = rect;
  img.color = kButtonColor;
  img.layer = layer;
  auto& b = o.add_component<engine::Button>();
  b.rect = rect;
  b.label = std::move(label);
  b.layer = layer + 1;
  return o;
}

engine::HoldControl& add_hold(engine::GameObject& parent, std::string name, std::string label,
                              engine::UiRect rect, bool wheel = false) {
  engine::GameObject& o = parent.add_child(std::move(name));
  auto& c = o.add_component<engine::HoldControl>();
  c.rect = rect;
  c.label = std::move(label);
  c.wheel = wheel;
  c.layer = kHudLayer;
  return c;
}

// A centred window with its title inside along its top; its lines and buttons stack below.
engine::GameObject& add_window(engine::GameObject& canvas, std::string name, std::string title,
                               float height) {
  engine::GameObject& o = canvas.add_child(std::move(name));
  auto& img = o.add_component<engine::Image>();
  img.rect = {0.5f, 0.5f, 0, kWindowDrop, kWindowWidth, height};
  img.color = kPanelColor;
  img.layer = kPanelLayer;
  add_text(o.add_child("Title"), std::move(title), {0.5f, 0, 0, 18, 520, 60}, 44).layer =
      kPanelLayer + 1;
  o.set_active(false);
  return o;
}

engine::Text& add_window_line(engine::GameObject& window, std::string name, float y,
                              engine::Color color = kWhite) {
  engine::Text& t =
      add_text(window.add_child(std::move(name)), "", {0.5f, 0, 0, y, 520, 44}, 32, color);
  t.layer = kPanelLayer + 1;
  return t;
}

engine::GameObject& add_window_button(engine::GameObject& window, std::string name,
                                      std::string label, float top, int row) {
  const float y = top + kButtonGap * static_cast<float>(row);
  return add_button(window, std::move(name), std::move(label),
                    {0.5f, 0.0f, 0, y, kButtonWidth, kButtonHeight}, kPanelLayer + 2);
}

void build_driving_controls(engine::GameObject& hud, Canvas& c) {
  engine::GameObject& o = hud.add_child("DrivingControls");
  auto& m = o.add_component<vehicle::MobileControls>();
  c.mobile = &m;
  // Left: the steering of the mode above the mode button.
  m.SteeringWheel =
      &add_hold(o, "SteeringWheel", "", {0, 1, 60, -100, 220, 220}, true).game_object();
  m.SteerLeft = &add_hold(o, "SteerLeft", "<", {0, 1, 20, -100, 130, 130}).game_object();
  m.SteerRight = &add_hold(o, "SteerRight", ">", {0, 1, 170, -100, 130, 130}).game_object();
  engine::GameObject& gauge = o.add_child("TiltGauge");
  auto& bar = gauge.add_component<engine::Image>();
  bar.rect = {0, 1, 20, -110, 300, 40};
  bar.color = kControlColor;
  add_text(gauge.add_child("Label"), "TILT: POINTER LEFT OR RIGHT", {0.5f, 0, 0, -40, 300, 34}, 24);
  m.TiltGauge = &gauge;
  engine::GameObject& needle = gauge.add_child("Needle");
  m.TiltNeedle = &needle.add_component<engine::Image>();
  m.TiltNeedle->rect = {0.5f, 0.5f, 0, 0, 16, 40};
  m.TiltNeedle->color = kWhite;
  // Right edge, between the two banners.
  m.Brake = &add_hold(o, "BrakePedal", "BRAKE", {1, 0.5f, -176, 10, 136, 160}).game_object();
  m.Gas = &add_hold(o, "GasPedal", "GAS", {1, 0.5f, -20, -10, 140, 200}).game_object();
}

void build_readouts(engine::GameObject& hud, Canvas& c) {
  auto readout = [&hud](std::string name, std::string text, engine::UiRect rect, float size) {
    return &add_text(hud.add_child(std::move(name)), std::move(text), rect, size);
  };
  c.speed = readout("Speed", "0 km/h", {0.5f, 1, 0, -54, 280, 60}, 48);
  c.gear = readout("Gear", "GEAR 1", {0.5f, 1, 0, -16, 200, 38}, 28);
  c.cargo = readout("Cargo", "BOXES", {0.5f, 0, 0, 82, 280, 40}, 30);

  engine::GameObject& map = hud.add_child("RouteMap");
  c.route_map = &map.add_component<engine::Image>();
  c.route_map->rect = {0, 0, 20, 100, 200, 200};
  c.route_map->color = kMapColor;
  for (int i = 0; i < kRouteDots; ++i) {
    auto& dot = map.add_child("Road" + std::to_string(i)).add_component<engine::Image>();
    dot.rect = {0, 0, 0, 0, 7, 7};
    dot.color = {0.85f, 0.85f, 0.80f, 0.9f};
    dot.set_enabled(false);
    c.route_dots.push_back(&dot);
  }
  auto& finish = map.add_child("Finish").add_component<engine::Image>();
  finish.rect = {0, 0, 0, 0, 16, 16};
  finish.color = {0.25f, 0.95f, 0.35f, 1};
  c.finish_mark = &finish;
  // The truck stays where the map's view is turned about, pointing up.
  auto& truck = map.add_child("Truck").add_component<engine::Image>();
  truck.rect = {0.5f, 0.62f, 0, 0, 10, 16};
  truck.color = kGold;
  c.finish_text = readout("Finish", "FINISH", {0, 0, 20, 304, 200, 36}, 26);
}

void build_hud(engine::Engine& engine, engine::GameObject& canvas, Canvas& c) {
  // The countdown's object holds its label, so switching the countdown off hides it too.
  engine::GameObject& timer = engine.create_object("Timer");
  c.timer = &timer;
  auto& click = timer.add_component<engine::AudioSource>();
  click.clip = "click";
  c.click = &click;
  engine::GameObject& label = timer.add_child("CountdownText");
  c.countdown_label = &label;
  c.countdown = &add_text(label, "1:30", {0.5f, 0.0f, 0, 16, 220, 64}, 48);
  c.countdown->layer = kHudLayer;

  engine::GameObject& hud = canvas.add_child("Hud");
  c.hud = &hud;
  c.pause_button = &add_button(hud, "PauseButton", "PAUSE", {0, 0, 20, 20, 140, 64}, kHudLayer);
  c.reset_button =
      &add_button(hud, "ResetButton", "BACK ON ROAD", {0, 0, 176, 20, 210, 64}, kHudLayer);

  engine::GameObject& toggle = hud.add_child("SoundToggle");
  c.sound_toggle = &toggle;
  // The face shown is the one a press acts on: "MUTE" while playing, "UNMUTE" while paused.
  // It sits below the top-right banner.
  c.sound_off = &add_button(toggle, "SoundOff", "MUTE", {1, 0, -20, 84, 150, 60}, kHudLayer);
  c.sound_on = &add_button(toggle, "SoundOn", "UNMUTE", {1, 0, -20, 84, 150, 60}, kHudLayer);
  c.sound_on->set_active(false);

  // One mode button shows at a time, naming the mode a press switches to.
  const engine::UiRect mode_rect{0, 1, 20, -20, 260, 64};
  c.ster = &add_button(hud, "SteerButton", "USE WHEEL", mode_rect, kHudLayer);
  c.tillt = &add_button(hud, "TiltButton", "USE TILT", mode_rect, kHudLayer);
  c.both = &add_button(hud, "ButtonsButton", "USE BUTTONS", mode_rect, kHudLayer);
  c.ster->set_active(false);
  c.both->set_active(false);

  build_driving_controls(hud, c);
  build_readouts(hud, c);
}

void build_panels(engine::GameObject& canvas, Canvas& c) {
  engine::GameObject& pause = add_window(canvas, "PausePanel", "PAUSED", 430);
  c.pause_panel = &pause;
  c.resume_button = &add_window_button(pause, "ResumeButton", "RESUME", 100, 0);
  c.pause_retry_button = &add_window_button(pause, "RestartButton", "RESTART LEVEL", 100, 1);
  c.pause_home_button = &add_window_button(pause, "HomeButton", "MAIN MENU", 100, 2);
  c.link_button = &add_window_button(pause, "MoreGamesButton", "MORE GAMES", 100, 3);

  engine::GameObject& fail = add_window(canvas, "FailPanel", "MISSION FAILED", 340);
  c.fail_panel = &fail;
  c.fail_reason = &add_window_line(fail, "Reason", 92, kRed);
  c.fail_retry_button = &add_window_button(fail, "RestartButton", "TRY AGAIN", 166, 0);
  c.fail_home_button = &add_window_button(fail, "HomeButton", "MAIN MENU", 166, 1);

  engine::GameObject& done = add_window(canvas, "LevelCompletePanel", "LEVEL COMPLETE", 440);
  c.complete_panel = &done;
  c.coins_earned = &add_window_line(done, "Coins", 88, kGold);
  c.time_left = &add_window_line(done, "TimeLeft", 134);
  // The replay plays the level the win unlocked; Next goes to the level selection.
  c.complete_retry_button = &add_window_button(done, "RestartButton", "NEXT LEVEL", 196, 0);
  c.next_button = &add_window_button(done, "NextButton", "CHOOSE LEVEL", 196, 1);
  c.complete_home_button = &add_window_button(done, "HomeButton", "MAIN MENU", 196, 2);

  engine::GameObject& congrats = canvas.add_child("CongratulationPanel");
  add_text(congrats, "Congratulations!", {0.5f, 0.0f, 0, 96, 800, 84}, 64, kGold).layer =
      kBannerLayer;
  congrats.set_active(false);
  c.congratulation = &congrats;

  engine::GameObject& time_up = canvas.add_child("TimeUpPanel");
  add_text(time_up, "Time's Up!", {0.5f, 0.0f, 0, 96, 800, 84}, 64, kRed).layer = kBannerLayer;
  time_up.set_active(false);
  c.time_up = &time_up;

  engine::GameObject& loading = canvas.add_child("LoadingPanel");
  auto& cover = loading.add_component<engine::Image>();
  cover.rect = {0.5f, 0.5f, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  cover.rect.fill = true;  // whatever the window's shape
  cover.color = {0.02f, 0.02f, 0.04f, 0.9f};
  cover.layer = kLoadingLayer;
  add_text(loading.add_child("Text"), "Loading...", {0.5f, 0.5f, 0, 0, 400, 60}, 40).layer =
      kLoadingLayer + 1;
  loading.set_active(false);
  c.loading = &loading;
}

}  // namespace

Canvas build_canvas(engine::Engine& engine) {
  Canvas c;
  engine::GameObject& canvas = engine.create_object("Canvas");
  c.canvas = &canvas;
  build_hud(engine, canvas, c);
  build_panels(canvas, c);
  return c;
}

}  // namespace scenes::gameplay_parts
