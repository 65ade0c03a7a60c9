#pragma once
// Where the UI model's widgets land on a screen, and what a tap there reaches. The reference
// canvas (1280x720) is scaled uniformly to fit the screen's shorter side, and the canvas grows
// along the longer one, so a widget anchored to a corner stays in that corner whatever the
// screen's shape. The window draws with this; the scenario runner and the layout tests ask it
// what a finger would hit.
//
// Draw order: by layer, then hierarchy order (depth-first, components in their order), except that
// a widget never draws below the widgets of its parent object, nor below an earlier widget of its
// own object: its layer counts as at least theirs. So a panel's labels stay on the panel.
#include <vector>

#include "engine/ui.h"

namespace engine {

class Engine;
class GameObject;

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool overlaps(const PixelRect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

class CanvasView {
 public:
  CanvasView(int window_w, int window_h);
  float scale() const { return scale_; }
  // The canvas in reference units: 1280x720 at that aspect, wider or taller otherwise.
  float width() const { return width_; }
  float height() const { return height_; }
  int window_w() const { return window_w_; }
  int window_h() const { return window_h_; }
  PixelRect to_pixels(float x, float y, float w, float h) const {
    return {x * scale_, y * scale_, w * scale_, h * scale_};
  }

 private:
  int window_w_, window_h_;
  float scale_, width_, height_;
};

// A rectangle placed in a parent rectangle (both in canvas units).
PixelRect place(const UiRect& r, const PixelRect& parent);

// The rectangle of `w` in window pixels: placed in the rectangle of the first widget of its
// parent object, or on the canvas when the parent object has none.
PixelRect layout(const Widget& w, const CanvasView& view);

struct UiItem {
  Widget* widget = nullptr;
  PixelRect rect;
  int layer = 0;  // the effective layer used for ordering
};

// Every enabled widget of the live objects that are active in the hierarchy, in draw order.
// Button components that are disabled are kept: they still show, greyed.
std::vector<UiItem> collect_ui(const Engine& engine, const CanvasView& view);

// The button that a click at (x, y) reaches: the topmost item under the point that is a button
// or that covers it (a panel swallows clicks on what lies beneath). Null when none is a button.
Button* button_at(const std::vector<UiItem>& items, float x, float y);
// The topmost slider or input field under the point that is not covered by another widget.
Widget* control_at(const std::vector<UiItem>& items, float x, float y);
// The hold control (a pedal, a steering button, the wheel) a press at (x, y) reaches: the topmost
// item under the point, when it is one or a label on one.
HoldControl* hold_control_at(const std::vector<UiItem>& items, float x, float y);
// Whether the point shows the open 3D view: no control, picture or panel lies there (labels over
// the view do not count).
bool open_view_at(const std::vector<UiItem>& items, float x, float y);
// Whether a widget is one the player acts on: a button, a hold control, a slider, an input field.
bool is_control(const Widget& w);

}  // namespace engine
