#pragma once
// Keys (and gamepad buttons) that stand for on-screen buttons: a key presses the first button in
// its list that the player could press now (shown, enabled, interactable), so Escape resumes while
// the pause panel shows and pauses otherwise. Buttons are named by their
// objects' names in the scenes.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "render/canvas_layout.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace render {

// The button `key` stands for now, or null.
engine::Button* bound_button(const engine::Engine& engine, SDL_Keycode key);
// Gamepad buttons map onto keys: A is Enter, B is Escape, the d-pad the arrows, Start pauses,
// Y switches the control mode, Back mutes.
SDL_Keycode key_for_pad_button(SDL_GameControllerButton button);

// A keyboard (and gamepad) focus over the buttons a finger could press now, so the menus and
// panels work without a pointer: the arrows move it to the nearest button that way, Tab to the
// next in reading order (Shift+Tab back), and Enter or Space press it. The first key only shows
// the focus, on the screen's main choice (its largest button, else the first its scene built),
// so a stray key starts nothing.
class ButtonFocus {
 public:
  // Takes the navigation and press keys; false for any other key.
  bool key(SDL_Keycode key, bool shift, const std::vector<UiItem>& items);
  // The focused button if it can still be pressed where it is, else null.
  engine::Button* focused(const std::vector<UiItem>& items) const;
  void clear() { focused_ = nullptr; }

 private:
  engine::Button* focused_ = nullptr;
};

// The buttons a tap could reach and press now, in reading order (top to bottom, left to right).
std::vector<std::pair<engine::Button*, PixelRect>> pressable_buttons(
    const std::vector<UiItem>& items);

}  // namespace render
