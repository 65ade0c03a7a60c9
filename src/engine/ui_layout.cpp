/*
 * Turns the widget tree into a flat list of pixel rectangles in drawing order, and answers what
 * lies under a point. collect_ui walks the live roots, lays out each drawn widget against its
 * parents and sorts by layer, back to front. The hit tests that return a widget read that list
 * from its end, so the topmost hit decides; they need the order collect_ui gives and coordinates
 * in the same pixels as its rectangles.
 */
#include "engine/ui_layout.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace {

const Widget* first_widget(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* w = dynamic_cast<const Widget*>(c.get())) return w;
  return nullptr;
}

// Climbs parent by parent and places each rectangle on the way back down. A parent without a
// widget ends the climb, so its child is laid out on the whole canvas even if a higher ancestor
// has a widget.
PixelRect canvas_rect_of(const Widget& w, const CanvasView& view) {
  const GameObject* parent = w.game_object().parent();
  const Widget* pw = parent ? first_widget(*parent) : nullptr;
  const PixelRect outer =
      pw ? canvas_rect_of(*pw, view) : PixelRect{0, 0, view.width(), view.height()};
  return place(w.rect, outer);
}

// A disabled button stays in the list, so it still covers what is behind it; other disabled
// widgets are left out.
bool drawn(const Widget& w) {
  if (w.enabled()) return true;
  return dynamic_cast<const Button*>(&w) != nullptr;
}

struct Walk {
  const CanvasView& view;
  std::vector<UiItem> items;

  void visit(GameObject& o, int inherited) {
    // Returning here drops the whole subtree, so children of an inactive object are neither drawn
    // nor hit.
    if (!o.active_self()) return;
    // An object's widgets draw in their order, each at least at the layer of the one before.
    int running = inherited;
    for (const auto& c : o.components()) {
      auto* w = dynamic_cast<Widget*>(c.get());
      if (!w) continue;
      // Raised even by a widget that is not drawn. Layers 2 then 0 on one object both draw at 2,
      // and its children start from 2.
      running = std::max(w->layer, running);
      if (drawn(*w)) items.push_back({w, layout(*w, view), running});
    }
    for (std::size_t i = 0; i < o.child_count(); ++i) visit(*o.child(i), running);
  }
};

}  // namespace

CanvasView::CanvasView(int window_w, int window_h)
    : window_w_(std::max(window_w, 1)), window_h_(std::max(window_h, 1)) {
  // The smaller ratio keeps the whole reference canvas visible, and the spare room widens the
  // canvas: a 1600x720 window has scale 1 and a canvas of 1600x720.
  scale_ = std::min(static_cast<float>(window_w_) / kCanvasWidth,
                    static_cast<float>(window_h_) / kCanvasHeight);
  width_ = static_cast<float>(window_w_) / scale_;
  height_ = static_cast<float>(window_h_) / scale_;
}

PixelRect place(const UiRect& r, const PixelRect& parent) {
  if (r.fill) return parent;
  // The anchor picks the same relative point in both rectangles. With anchor_x 1, x -20 and w 100
  // in a 1280 wide parent at 0, the left edge is 1280 - 20 - 100 = 1160.
  const float px = parent.x + r.anchor_x * parent.w + r.x - r.anchor_x * r.w;
  const float py = parent.y + r.anchor_y * parent.h + r.y - r.anchor_y * r.h;
  return {px, py, r.w, r.h};
}

PixelRect layout(const Widget& w, const CanvasView& view) {
  const PixelRect c = canvas_rect_of(w, view);
  return view.to_pixels(c.x, c.y, c.w, c.h);
}

std::vector<UiItem> collect_ui(const Engine& engine, const CanvasView& view) {
  Walk walk{view, {}};
  for (GameObject* root : engine.roots())
    if (root->live()) walk.visit(*root, 0);
  // Stable: equal layers keep hierarchy order.
  std::stable_sort(walk.items.begin(), walk.items.end(),
                   [](const UiItem& a, const UiItem& b) { return a.layer < b.layer; });
  // A member is not moved implicitly on return; without the move the list would be copied.
  return std::move(walk.items);
}

// May return a button that is disabled or not interactable; Button::press does the refusing.
Button* button_at(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->rect.contains(x, y)) continue;
    if (auto* b = dynamic_cast<Button*>(it->widget)) return b;
    // Labels on a button do not hide it: look through text to the button of the same object.
    if (dynamic_cast<Text*>(it->widget)) {
      if (auto* b = it->widget->game_object().get_component<Button>(); b && b->enabled()) return b;
      continue;
    }
    if (auto* img = dynamic_cast<Image*>(it->widget)) {
      // Looked up before the transparency test, so an invisible picture can still serve as its
      // button's touch area.
      if (auto* b = img->game_object().get_component<Button>()) return b;
      // A fully transparent picture does not catch the pointer.
      if (img->color.a <= 0.0f) continue;
    }
    return nullptr;
  }
  return nullptr;
}

Widget* control_at(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->rect.contains(x, y)) continue;
    if (dynamic_cast<Slider*>(it->widget) || dynamic_cast<InputField*>(it->widget))
      return it->widget;
    if (dynamic_cast<Text*>(it->widget)) continue;
    if (auto* img = dynamic_cast<Image*>(it->widget); img && img->color.a <= 0.0f) continue;
    // Siblings on the same object (the field's own background) do not cover it.
    if (auto* s = it->widget->game_object().get_component<Slider>()) return s;
    if (auto* f = it->widget->game_object().get_component<InputField>()) return f;
    return nullptr;
  }
  return nullptr;
}

HoldControl* hold_control_at(const std::vector<UiItem>& items, float x, float y) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->rect.contains(x, y)) continue;
    if (auto* h = dynamic_cast<HoldControl*>(it->widget)) return h;
    if (dynamic_cast<Text*>(it->widget)) {
      if (auto* h = it->widget->game_object().get_component<HoldControl>()) return h;
      continue;
    }
    if (auto* img = dynamic_cast<Image*>(it->widget)) {
      if (auto* h = img->game_object().get_component<HoldControl>()) return h;
      if (img->color.a <= 0.0f) continue;
    }
    return nullptr;
  }
  return nullptr;
}

// Order does not matter here, because one hit that is neither text nor a fully transparent picture
// settles the answer.
bool open_view_at(const std::vector<UiItem>& items, float x, float y) {
  for (const UiItem& i : items) {
    if (!i.rect.contains(x, y) || dynamic_cast<const Text*>(i.widget)) continue;
    if (auto* img = dynamic_cast<const Image*>(i.widget); img && img->color.a <= 0.0f) continue;
    return false;
  }
  return true;
}

bool is_control(const Widget& w) {
  return dynamic_cast<const Button*>(&w) || dynamic_cast<const HoldControl*>(&w) ||
         dynamic_cast<const Slider*>(&w) || dynamic_cast<const InputField*>(&w);
}

}  // namespace engine
