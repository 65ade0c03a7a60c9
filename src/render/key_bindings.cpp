#include "render/key_bindings.h"

#include <array>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace render {
namespace {

struct KeyBinding {
  SDL_Keycode key;
  std::array<std::string_view, 3> buttons;  // object names, first that can be pressed wins
};

constexpr std::array<KeyBinding, 5> kBindings{{
    {SDLK_ESCAPE, {"ResumeButton", "PauseButton", ""}},
    {SDLK_p, {"ResumeButton", "PauseButton", ""}},
    {SDLK_m, {"SoundOff", "SoundOn", ""}},
    {SDLK_c, {"SteerButton", "TiltButton", "ButtonsButton"}},
    {SDLK_r, {"ResetButton", "", ""}},
}};

bool can_press(const engine::Button& b) {
  return b.interactable && b.enabled() && b.game_object().active_in_hierarchy();
}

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

SDL_Keycode key_for_pad_button(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START: return SDLK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_Y: return SDLK_c;
    case SDL_CONTROLLER_BUTTON_BACK: return SDLK_m;
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace render
