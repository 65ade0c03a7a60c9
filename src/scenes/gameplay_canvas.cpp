#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "scenes/gameplay_parts.h"

// The gameplay scene's canvas (1280x720): the HUD (countdown, pause, sound toggle, mode button)
// and the panels that the controllers switch. Buttons are bound by build_gameplay_scene.
namespace scenes::gameplay_parts {
namespace {

constexpr engine::Color kPanelColor{0.08f, 0.10f, 0.14f, 0.94f};
constexpr engine::Color kButtonColor{0.95f, 0.62f, 0.12f, 1.0f};
constexpr engine::Color kWhite{1, 1, 1, 1};

constexpr int kHudLayer = 0;
constexpr int kPanelLayer = 10;
constexpr int kBannerLayer = 20;
constexpr int kLoadingLayer = 100;

constexpr float kButtonWidth = 320;
constexpr float kButtonHeight = 64;
constexpr float kButtonGap = 84;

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

// A centred window with a title; its buttons stack below the title.
engine::GameObject& add_window(engine::GameObject& canvas, std::string name, std::string title,
                               float height) {
  engine::GameObject& o = canvas.add_child(std::move(name));
  auto& img = o.add_component<engine::Image>();
  img.rect = {0.5f, 0.5f, 0, 0, 560, height};
  img.color = kPanelColor;
  img.layer = kPanelLayer;
  auto& t = add_text(o, std::move(title), {0.5f, 0.0f, 0, 24, 520, 64}, 44);
  t.layer = kPanelLayer + 1;
  o.set_active(false);
  return o;
}

engine::GameObject& add_window_button(engine::GameObject& window, std::string name,
                                      std::string label, int row) {
  const float y = 112 + kButtonGap * static_cast<float>(row);
  return add_button(window, std::move(name), std::move(label),
                    {0.5f, 0.0f, 0, y, kButtonWidth, kButtonHeight}, kPanelLayer + 2);
}

void build_hud(engine::Engine& engine, engine::GameObject& canvas, Canvas& c) {
  // The countdown's object holds its label, so switching the countdown off hides it too.
  engine::GameObject& timer = engine.create_object("Timer");
  c.timer = &timer;
  auto& click = timer.add_component<engine::AudioSource>();
  click.clip = "click";
  c.click = &click;
  engine::GameObject& label = timer.add_child("CountdownText");
  c.countdown = &add_text(label, "1:30", {0.5f, 0.0f, 0, 20, 220, 64}, 48);
  c.countdown->layer = kHudLayer;

  c.pause_button = &add_button(canvas, "PauseButton", "Pause", {0, 0, 20, 20, 110, 80}, kHudLayer);

  engine::GameObject& toggle = canvas.add_child("SoundToggle");
  c.sound_toggle = &toggle;
  // The face shown is the one a press acts on: "Mute" while playing, "Unmute" while paused.
  // It sits below the top-right banner, which stays up during play.
  c.sound_off = &add_button(toggle, "SoundOff", "Mute", {1, 0, -20, 66, 130, 80}, kHudLayer);
  c.sound_on = &add_button(toggle, "SoundOn", "Unmute", {1, 0, -20, 66, 130, 80}, kHudLayer);
  c.sound_on->set_active(false);

  c.reset_button = &add_button(canvas, "ResetButton", "Reset", {0, 0, 150, 20, 130, 80}, kHudLayer);

  // One mode button shows at a time, naming the mode a press switches to.
  const engine::UiRect mode_rect{0, 1, 20, -20, 200, 80};
  c.ster = &add_button(canvas, "SteerButton", "Wheel", mode_rect, kHudLayer);
  c.tillt = &add_button(canvas, "TiltButton", "Tilt", mode_rect, kHudLayer);
  c.both = &add_button(canvas, "ButtonsButton", "Buttons", mode_rect, kHudLayer);
  c.ster->set_active(false);
  c.both->set_active(false);
}

void build_panels(engine::GameObject& canvas, Canvas& c) {
  engine::GameObject& pause = add_window(canvas, "PausePanel", "Paused", 480);
  c.pause_panel = &pause;
  c.resume_button = &add_window_button(pause, "ResumeButton", "Resume", 0);
  c.pause_retry_button = &add_window_button(pause, "RestartButton", "Restart", 1);
  c.pause_home_button = &add_window_button(pause, "HomeButton", "Home", 2);
  c.link_button = &add_window_button(pause, "MoreGamesButton", "More Games", 3);

  engine::GameObject& fail = add_window(canvas, "FailPanel", "Mission Failed", 320);
  c.fail_panel = &fail;
  c.fail_retry_button = &add_window_button(fail, "RestartButton", "Restart", 0);
  c.fail_home_button = &add_window_button(fail, "HomeButton", "Home", 1);

  engine::GameObject& done = add_window(canvas, "LevelCompletePanel", "Level Complete", 400);
  c.complete_panel = &done;
  c.next_button = &add_window_button(done, "NextButton", "Next", 0);
  c.complete_retry_button = &add_window_button(done, "RestartButton", "Restart", 1);
  c.complete_home_button = &add_window_button(done, "HomeButton", "Home", 2);

  engine::GameObject& congrats = canvas.add_child("CongratulationPanel");
  add_text(congrats, "Congratulations!", {0.5f, 0.0f, 0, 110, 800, 90}, 64,
           {1.0f, 0.85f, 0.2f, 1.0f})
      .layer = kBannerLayer;
  congrats.set_active(false);
  c.congratulation = &congrats;

  engine::GameObject& time_up = canvas.add_child("TimeUpPanel");
  add_text(time_up, "Time's Up!", {0.5f, 0.0f, 0, 110, 800, 90}, 64, {1.0f, 0.3f, 0.25f, 1.0f})
      .layer = kBannerLayer;
  time_up.set_active(false);
  c.time_up = &time_up;

  engine::GameObject& loading = canvas.add_child("LoadingPanel");
  auto& cover = loading.add_component<engine::Image>();
  cover.rect = {0.5f, 0.5f, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  cover.color = {0.02f, 0.02f, 0.04f, 0.9f};
  cover.layer = kLoadingLayer;
  add_text(loading, "Loading...", {0.5f, 0.5f, 0, 0, 400, 60}, 40).layer = kLoadingLayer + 1;
  loading.set_active(false);
  c.loading = &loading;
}

}  // namespace

Canvas build_canvas(engine::Engine& engine) {
  Canvas c;
  engine::GameObject& canvas = engine.create_object("Canvas");
  build_hud(engine, canvas, c);
  build_panels(canvas, c);
  return c;
}

}  // namespace scenes::gameplay_parts
