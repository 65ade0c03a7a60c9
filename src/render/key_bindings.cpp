/*
 * Turns key presses into on-screen buttons in two separate ways. A bound key is looked up in a
 * fixed table of object names, and the live scene tree is searched for the first one that can be
 * pressed; the caller gets the button back and nothing is pressed here. The focus works instead
 * from the laid-out UI items: it rebuilds the list of reachable buttons on each call, then moves
 * within it or presses the focused one. Both ways share one test of what can be pressed, and
 * gamepad buttons join in by being translated to keys first.
 */
#include "render/key_bindings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace render {
namespace {

// One key and its candidate names in order of preference; unused slots hold an empty name, which
// the lookup skips.
struct KeyBinding {
  SDL_Keycode key;
  std::array<std::string_view, 3> buttons;  // object names, first that can be pressed wins
};

constexpr std::array<KeyBinding, 5> kBindings{{
    // Escape backs out: it resumes a paused level, pauses a driven one, and takes a menu panel's
    // Back button.
    {SDLK_ESCAPE, {"ResumeButton", "PauseButton", "Back"}},
    {SDLK_p, {"ResumeButton", "PauseButton", ""}},
    {SDLK_m, {"SoundOff", "SoundOn", ""}},
    {SDLK_c, {"SteerButton", "TiltButton", "ButtonsButton"}},
    {SDLK_r, {"ResetButton", "", ""}},
}};

bool can_press(const engine::Button& b) {
  return b.interactable && b.enabled() && b.game_object().active_in_hierarchy();
}

// Walks the tree depth first, parents before children, and stops at the first match. An inactive
// object hides its whole subtree from the search, while a namesake that cannot be pressed does not
// end it, so a later object of the same name can still be found.
engine::Button* find_pressable(const engine::Engine& engine, std::string_view name) {
  engine::Button* found = nullptr;
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
    if (found || !o.active_self()) return;
    if (o.name() == name)
      if (auto* b = o.get_component<engine::Button>(); b && can_press(*b)) found = b;
    for (std::size_t i = 0; i < o.child_count() && !found; ++i) walk(*o.child(i));
  };
  for (engine::GameObject* root : engine.roots())
    if (root->live()) walk(*root);
  return found;
}

}  // namespace

engine::Button* bound_button(const engine::Engine& engine, SDL_Keycode key) {
  for (const KeyBinding& b : kBindings) {
    if (b.key != key) continue;
    for (std::string_view name : b.buttons)
      if (!name.empty())
        if (engine::Button* button = find_pressable(engine, name)) return button;
  }
  return nullptr;
}

// The arrows and Return are taken by ButtonFocus::key, while Escape, C and M are looked up in
// kBindings. SDLK_UNKNOWN matches neither, so an unmapped button does nothing there.
SDL_Keycode key_for_pad_button(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START:
      return SDLK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_B:
      return SDLK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_A:
      return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return SDLK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return SDLK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return SDLK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return SDLK_RIGHT;
    case SDL_CONTROLLER_BUTTON_Y:
      return SDLK_c;
    case SDL_CONTROLLER_BUTTON_BACK:
      return SDLK_m;
    default:
      return SDLK_UNKNOWN;
  }
}

std::vector<std::pair<engine::Button*, PixelRect>> pressable_buttons(
    const std::vector<UiItem>& items) {
  std::vector<std::pair<engine::Button*, PixelRect>> out;
  for (const UiItem& i : items) {
    auto* b = dynamic_cast<engine::Button*>(i.widget);
    if (!b || !can_press(*b) || i.rect.w <= 0 || i.rect.h <= 0) continue;
    // Only what a tap in its middle would reach: nothing lies over it.
    if (button_at(items, i.rect.x + i.rect.w / 2, i.rect.y + i.rect.h / 2) != b) continue;
    out.emplace_back(b, i.rect);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // Rows first: buttons whose tops are within half a button of each other share a row.
    if (std::abs(a.second.y - b.second.y) > std::min(a.second.h, b.second.h) / 2)
      return a.second.y < b.second.y;
    return a.second.x < b.second.x;
  });
  return out;
}

// The stored pointer is only compared, not followed: a button that is hidden, covered or gone from
// the items gives null, though focused_ itself keeps its value.
engine::Button* ButtonFocus::focused(const std::vector<UiItem>& items) const {
  if (!focused_) return nullptr;
  for (const auto& [b, rect] : pressable_buttons(items))
    if (b == focused_) return b;
  return nullptr;
}

// True means the key was taken, even when there is no button to act on or none lies that way.
bool ButtonFocus::key(SDL_Keycode key, bool shift, const std::vector<UiItem>& items) {
  const bool press = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
  const bool tab = key == SDLK_TAB;
  int dx = 0, dy = 0;
  if (key == SDLK_LEFT) dx = -1;
  if (key == SDLK_RIGHT) dx = 1;
  if (key == SDLK_UP) dy = -1;
  if (key == SDLK_DOWN) dy = 1;
  if (!press && !tab && dx == 0 && dy == 0) return false;

  const auto buttons = pressable_buttons(items);
  if (buttons.empty()) return true;
  auto at = std::find_if(buttons.begin(), buttons.end(),
                         [this](const auto& p) { return p.first == focused_; });
  // With no focus, or a focus that can no longer be pressed, any of these keys only chooses a
  // button; Enter has to come again to press it.
  if (at == buttons.end()) {
    // The screen's main choice: its largest button (Play), else the first its scene built
    // (Resume, Next level, level 1).
    float best = -1;
    // Items form the outer loop so that near-equal sizes go to the earlier item: with areas 5000,
    // 5000.3 and 8000 the second does not displace the first, but the third does.
    for (const UiItem& i : items)
      for (const auto& [b, rect] : buttons)
        if (i.widget == b && rect.w * rect.h > best + 0.5f) {
          best = rect.w * rect.h;
          focused_ = b;
        }
    return true;
  }
  if (press) {
    engine::Button* b = focused_;
    b->press();
    return true;
  }
  if (tab) {
    const auto n = static_cast<std::ptrdiff_t>(buttons.size());
    // Going back adds n - 1 rather than subtracting 1, which keeps the remainder from turning
    // negative: from index 0 of 4, Shift+Tab gives (0 + 3) % 4 = 3.
    const std::ptrdiff_t i = ((at - buttons.begin()) + (shift ? n - 1 : 1)) % n;
    focused_ = buttons[static_cast<std::size_t>(i)].first;
    return true;
  }
  // The nearest button that way, a sideways step counting double.
  const PixelRect& from = at->second;
  const float fx = from.x + from.w / 2, fy = from.y + from.h / 2;
  engine::Button* best = nullptr;
  float best_score = 0;
  for (const auto& [b, r] : buttons) {
    if (b == focused_) continue;
    const float ox = r.x + r.w / 2 - fx, oy = r.y + r.h / 2 - fy;
    const float ahead = ox * static_cast<float>(dx) + oy * static_cast<float>(dy);
    // Drops buttons that lie behind or level with the focused one in the direction asked for.
    if (ahead <= 1) continue;
    const float aside = std::fabs(ox * static_cast<float>(dy) - oy * static_cast<float>(dx));
    // For Right, a centre 100 ahead and 0 aside scores 100 and beats one 60 ahead and 30 aside,
    // which scores 60 + 2 * 30 = 120.
    const float score = ahead + 2 * aside;
    if (!best || score < best_score) {
      best = b;
      best_score = score;
    }
  }
  if (best) focused_ = best;
  return true;
}

}  // namespace render
