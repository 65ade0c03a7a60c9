#pragma once
// Keys (and gamepad buttons) that stand for on-screen buttons: a key presses the first button in
// its list that the player could press now (shown, enabled, interactable), so Escape resumes while
// the pause panel shows and pauses otherwise. Buttons are named by their
// objects' names in the scenes.
#include <SDL.h>

#include <string_view>

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace render {

// The button `key` stands for now, or null.
engine::Button* bound_button(const engine::Engine& engine, SDL_Keycode key);
// Gamepad buttons map onto keys.
SDL_Keycode key_for_pad_button(SDL_GameControllerButton button);

}  // namespace render
