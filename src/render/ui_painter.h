#pragma once
// Paints the UI model with Dear ImGui's draw lists: pictures as filled rectangles, labels centred
// in their rectangles, buttons (greyed while they ignore presses), sliders and input fields.
#include <vector>

#include "render/canvas_layout.h"

struct ImDrawList;
#include "render/fonts.h"

namespace render {

struct UiPaintState {
  const engine::Widget* hovered = nullptr;  // the button under the pointer
  const engine::Widget* pressed = nullptr;  // the button held down
  const engine::Widget* focused = nullptr;  // the input field being typed into
  const engine::Widget* keyed = nullptr;    // the button the keyboard's focus is on
  bool caret_on = false;
};

// How a button is drawn: as it is, as the chosen one of its group of choices, or greyed while it
// ignores presses.
enum class ButtonLook { kNormal, kChosen, kGreyed };
ButtonLook button_look(const engine::Button& b);

void paint_ui(ImDrawList& dl, const Fonts& fonts, const std::vector<UiItem>& items,
              const CanvasView& view, const UiPaintState& state);

// Text centred in a rectangle at `size` pixels, shrunk to fit its width. Shared with the ads.
void draw_text_centred(ImDrawList& dl, const Fonts& fonts, const PixelRect& r, const char* text,
                       float size, unsigned colour);

}  // namespace render
