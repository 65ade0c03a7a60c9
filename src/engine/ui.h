#pragma once
// The UI model: widgets as components with an anchored rectangle on the 1280x720 reference
// canvas. Nothing here draws; the front end reads these and the scenario runner drives them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflect.h"

namespace engine {

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A rectangle anchored to a point of its parent rectangle: `anchor` in 0..1 of the parent (0,0
// top-left), `offset` from that point to the rectangle's own anchor-matching point, `size` in
// canvas units. A widget without a widget parent is laid out on the canvas.
struct UiRect {
  float anchor_x = 0.5f, anchor_y = 0.5f;
  float x = 0, y = 0;
  float w = 100, h = 40;
  // Covers the whole parent rectangle (or canvas), whatever its shape; the rest is ignored.
  bool fill = false;
};

class Widget : public Component {
 public:
  UiRect rect;
  // Drawing order among siblings; higher on top.
  int layer = 0;
};

// A panel or picture: a filled rectangle of a colour.
class Image : public Widget {
 public:
  std::string_view class_name() const override { return "Image"; }
  Color color;
};

class Text : public Widget {
 public:
  std::string_view class_name() const override { return "Text"; }
  std::string text;
  float font_size = 24;
  Color color{0, 0, 0, 1};
};

// A button ignores presses unless it is interactable, its component is enabled and its object is
// active in the hierarchy.
class Button : public Widget {
 public:
  std::string_view class_name() const override { return "Button"; }
  std::string label;
  float label_size = 0;  // canvas units; 0 lets the painter fit the label to the button
  bool interactable = true;
  // One of a group of choices where the chosen one is made not interactable: drawn as chosen
  // then, not greyed as a button that cannot be used.
  bool choice = false;
  std::function<void()> on_press;
  // A press as a finger makes it; false when the button ignored it.
  bool press();
};

// An on-screen control that acts while a finger holds it: a pedal, a steering button, or a
// steering wheel, which the finger turns. The front end sets `held` (and a wheel's `turn`) from
// the pointer; the vehicle package reads them and springs a wheel back once it is let go.
class HoldControl : public Widget {
 public:
  std::string_view class_name() const override { return "HoldControl"; }
  std::string label;
  bool wheel = false;  // drawn round and turned by dragging around its centre
  bool held = false;
  float turn = 0;  // degrees a wheel is turned, + clockwise
  // Held and on an object that is active in the hierarchy.
  bool holding() const;
};

class Slider : public Widget {
 public:
  std::string_view class_name() const override { return "Slider"; }
  float min_value = 0, max_value = 1;
  std::function<void(float)> on_change;
  float value() const { return value_; }
  // Code sets the value silently (clamped to the range); the user's move fires on_change.
  void set_value(float v);
  void slide(float v);

 private:
  float value_ = 0;
};

class InputField;

// Told of each user input on a widget just before it takes effect, while the widget's state is
// still what the user acted on (a session recorder names the widget then). Only inputs that act
// are told: a press on a button that ignores it is not.
class UiListener {
 public:
  virtual ~UiListener() = default;
  virtual void pressing(Button& button) = 0;
  virtual void typing(InputField& field, const std::string& text) = 0;
  virtual void sliding(Slider& slider, float value) = 0;
};

class InputField : public Widget {
 public:
  std::string_view class_name() const override { return "InputField"; }
  std::string text;
  std::function<void(const std::string&)> on_change;
  // The user types: the text is replaced and on_change fires.
  void type(const std::string& t);
};

}  // namespace engine
