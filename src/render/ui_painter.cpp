/*
 * Draws the laid-out widgets into an ImGui draw list, in the order of the item list, so later
 * items cover earlier ones. paint_ui finds each widget's kind by dynamic_cast and passes the
 * compound ones to their own painters. button_look decides how a button appears, and images and
 * texts on the same object follow it, so a greyed button greys its picture and caption too.
 * Nothing here changes a widget: hover, press, focus and caret arrive in UiPaintState.
 */
#include "render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"

namespace render {
namespace {

constexpr engine::Color kDefaultButton{0.20f, 0.45f, 0.80f, 1};
constexpr engine::Color kInputBackground{0.96f, 0.96f, 0.96f, 1};
constexpr engine::Color kSliderTrack{0.25f, 0.25f, 0.28f, 1};
constexpr engine::Color kSliderFill{0.95f, 0.62f, 0.12f, 1};
constexpr engine::Color kChosenButton{0.13f, 0.60f, 0.33f, 1};

ImU32 to_u32(const engine::Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Greyed: the colour's brightness without its hue, a little darker.
engine::Color greyed(const engine::Color& c) {
  // The weights give perceived brightness, which is then squeezed into 0.25 to 0.65, so black
  // turns dark grey and white a dull one. The default button blue has brightness 0.41 and comes
  // out near 0.42. Alpha is kept.
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const float g = 0.25f + 0.4f * l;
  return {g, g, g, c.a};
}

engine::Color lit(const engine::Color& c, float by) {
  // A negative amount darkens. Only the upper end is limited here; ImGui's colour conversion
  // clamps what falls below zero.
  return {std::min(1.0f, c.r + by), std::min(1.0f, c.g + by), std::min(1.0f, c.b + by), c.a};
}

ImVec2 lo(const PixelRect& r) {
  return {r.x, r.y};
}
ImVec2 hi(const PixelRect& r) {
  return {r.x + r.w, r.y + r.h};
}

// The button an item belongs to (its own object's), if any.
const engine::Button* owning_button(const engine::Widget& w) {
  return w.game_object().get_component<engine::Button>();
}

bool drawn_greyed(const engine::Button& b) {
  return button_look(b) == ButtonLook::kGreyed;
}

engine::Color button_tint(const engine::Color& c, const engine::Button* b, const UiPaintState& s) {
  if (!b) return c;
  // The order of the tests matters: a chosen or greyed button ignores the pointer, and a press
  // wins over the hover that usually comes with it.
  if (button_look(*b) == ButtonLook::kChosen) return c;
  if (drawn_greyed(*b)) return greyed(c);
  if (s.pressed == b) return lit(c, -0.12f);
  if (s.hovered == b) return lit(c, 0.10f);
  return c;
}

void paint_button(ImDrawList& dl, const Fonts& fonts, const engine::Button& b, const PixelRect& r,
                  const CanvasView& view, const UiPaintState& s) {
  // An Image on the same object is painted as an item of its own and serves as the button's face;
  // filling here as well could cover it.
  const bool has_picture = b.game_object().get_component<engine::Image>() != nullptr;
  const bool chosen = button_look(b) == ButtonLook::kChosen;
  if (!has_picture)
    dl.AddRectFilled(lo(r), hi(r),
                     to_u32(chosen ? kChosenButton : button_tint(kDefaultButton, &b, s)),
                     8 * view.scale());
  if (chosen) {
    // The ring lies outside the button, so it shows around a picture as well as around the plain
    // face.
    const float g = 3 * view.scale();
    dl.AddRect({r.x - g, r.y - g}, {r.x + r.w + g, r.y + r.h + g}, IM_COL32(255, 255, 255, 235),
               10 * view.scale(), 0, 3 * view.scale());
  }
  const engine::Color text =
      drawn_greyed(b) ? engine::Color{0.75f, 0.75f, 0.75f, 1} : engine::Color{1, 1, 1, 1};
  const float size =
      b.label_size > 0 ? b.label_size * view.scale() : std::min(r.h * 0.5f, 30 * view.scale());
  // A margin inside the button, so that a long label never touches its edges.
  const PixelRect inner{r.x + r.w * 0.06f, r.y, r.w * 0.88f, r.h};
  draw_text_centred(dl, fonts, inner, b.label.c_str(), size, to_u32(text));
}

void paint_slider(ImDrawList& dl, const engine::Slider& sl, const PixelRect& r) {
  const float span = sl.max_value - sl.min_value;
  // An empty or reversed range puts the knob at the left end instead of dividing by zero.
  // Otherwise a value of 2.5 in 0 to 10 fills 50 of 200 pixels. The fraction is not clamped, so it
  // relies on value() lying within the range.
  const float t = span > 0 ? (sl.value() - sl.min_value) / span : 0;
  const float cy = r.y + r.h / 2, th = std::max(4.0f, r.h * 0.25f);
  dl.AddRectFilled({r.x, cy - th / 2}, {r.x + r.w, cy + th / 2}, to_u32(kSliderTrack), th / 2);
  dl.AddRectFilled({r.x, cy - th / 2}, {r.x + r.w * t, cy + th / 2}, to_u32(kSliderFill), th / 2);
  dl.AddCircleFilled({r.x + r.w * t, cy}, r.h * 0.45f, IM_COL32(255, 255, 255, 255));
}

void paint_input(ImDrawList& dl, const Fonts& fonts, const engine::InputField& f,
                 const PixelRect& r, const UiPaintState& s) {
  dl.AddRectFilled(lo(r), hi(r), to_u32(kInputBackground), 4);
  dl.AddRect(lo(r), hi(r),
             s.focused == &f ? IM_COL32(240, 160, 30, 255) : IM_COL32(90, 90, 90, 255), 4, 0, 2);
  const float size = r.h * 0.55f;
  const float pad = r.h * 0.25f;
  const ImVec2 at{r.x + pad, r.y + (r.h - size) / 2};
  // Text longer than the field is cut at its border. The clip is intersected with the one in force
  // and has to be popped before returning, or later widgets would be clipped too.
  dl.PushClipRect(lo(r), hi(r), true);
  ImFont* font = fonts.pick(size);
  dl.AddText(font, size, at, IM_COL32(20, 20, 20, 255), f.text.c_str());
  if (s.focused == &f && s.caret_on) {
    // The caret stands after the last character, so its place is the width of the whole text.
    const float w = font->CalcTextSizeA(size, 1e9f, 0, f.text.c_str()).x;
    dl.AddLine({at.x + w + 2, at.y}, {at.x + w + 2, at.y + size}, IM_COL32(20, 20, 20, 255), 2);
  }
  dl.PopClipRect();
}

void paint_hold(ImDrawList& dl, const Fonts& fonts, const engine::HoldControl& c,
                const PixelRect& r, const CanvasView& view) {
  const float s = view.scale();
  const ImU32 face = IM_COL32(20, 20, 24, 150), rim = IM_COL32(240, 240, 240, 210);
  if (c.wheel) {
    const ImVec2 mid{r.x + r.w / 2, r.y + r.h / 2};
    const float rad = std::min(r.w, r.h) / 2;
    dl.AddCircleFilled(mid, rad, c.held ? IM_COL32(60, 60, 70, 190) : face, 48);
    // The stroke is centred on its radius, so 10 wide at 5 inside puts the outer edge exactly on
    // the disc's.
    dl.AddCircle(mid, rad - 5 * s, rim, 48, 10 * s);
    for (const float spoke : {0.0f, 120.0f, 240.0f}) {
      // Zero degrees points up and angles grow clockwise, because y runs down the screen: with
      // turn at 90 the first spoke points right.
      const float a = (spoke + c.turn) * engine::kDegToRad;
      dl.AddLine(mid, {mid.x + std::sin(a) * (rad - 8 * s), mid.y - std::cos(a) * (rad - 8 * s)},
                 rim, 8 * s);
    }
    dl.AddCircleFilled(mid, rad * 0.18f, rim);
    return;
  }
  const ImU32 lit = IM_COL32(240, 160, 30, 215);
  dl.AddRectFilled(lo(r), hi(r), c.held ? lit : face, 14 * s);
  dl.AddRect(lo(r), hi(r), IM_COL32(240, 240, 240, 120), 14 * s, 0, 2 * s);
  draw_text_centred(dl, fonts, r, c.label.c_str(), std::min(r.h * 0.45f, 34 * s),
                    IM_COL32(255, 255, 255, 235));
}

}  // namespace

ButtonLook button_look(const engine::Button& b) {
  // Being disabled comes first, so a disabled choice is greyed and not shown as chosen. An enabled
  // choice counts as chosen when it cannot be pressed.
  if (!b.enabled()) return ButtonLook::kGreyed;
  if (b.interactable) return ButtonLook::kNormal;
  return b.choice ? ButtonLook::kChosen : ButtonLook::kGreyed;
}

void draw_text_centred(ImDrawList& dl, const Fonts& fonts, const PixelRect& r, const char* text,
                       float size, unsigned colour) {
  if (!text || !*text || size <= 0) return;
  ImVec2 extent = fonts.pick(size)->CalcTextSizeA(size, 1e9f, 0, text);
  if (extent.x > r.w && extent.x > 0) {
    // Too wide a text shrinks in proportion: size 30 and width 300 in a rectangle of 200 become
    // size 20. The font is picked and measured again because the choice depends on the size.
    // Height is not fitted.
    size *= r.w / extent.x;
    extent = fonts.pick(size)->CalcTextSizeA(size, 1e9f, 0, text);
  }
  dl.AddText(fonts.pick(size), size, {r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2},
             colour, text);
}

void paint_ui(ImDrawList& dl, const Fonts& fonts, const std::vector<UiItem>& items,
              const CanvasView& view, const UiPaintState& state) {
  for (const UiItem& item : items) {
    const engine::Widget& w = *item.widget;
    const PixelRect& r = item.rect;
    if (auto* img = dynamic_cast<const engine::Image*>(&w)) {
      // A fully transparent image draws nothing.
      if (img->color.a > 0)
        dl.AddRectFilled(lo(r), hi(r), to_u32(button_tint(img->color, owning_button(w), state)));
    } else if (auto* text = dynamic_cast<const engine::Text*>(&w)) {
      engine::Color c = text->color;
      const engine::Button* b = owning_button(w);
      if (b && drawn_greyed(*b)) c = greyed(c);
      const float size = text->font_size * view.scale();
      // Light text on its own may lie over the bright sky or the hills: a dark rim keeps it
      // readable.
      if (!b && 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f) {
        // The rim is the same text drawn first at small offsets: a size of 48 shifts it by 2
        // pixels, and small text by at least 1. The extra diagonal copy weights it towards the
        // lower right, and its opacity follows the text's alpha.
        const float d = std::max(1.0f, size / 24);
        const ImU32 rim = IM_COL32(0, 0, 0, static_cast<int>(150 * c.a));
        for (const ImVec2 o :
             {ImVec2{-d, 0}, ImVec2{d, 0}, ImVec2{0, -d}, ImVec2{0, d}, ImVec2{d, d}})
          draw_text_centred(dl, fonts, {r.x + o.x, r.y + o.y, r.w, r.h}, text->text.c_str(), size,
                            rim);
      }
      draw_text_centred(dl, fonts, r, text->text.c_str(), size, to_u32(c));
    } else if (auto* b = dynamic_cast<const engine::Button*>(&w)) {
      paint_button(dl, fonts, *b, r, view, state);
    } else if (auto* h = dynamic_cast<const engine::HoldControl*>(&w)) {
      paint_hold(dl, fonts, *h, r, view);
    } else if (auto* s = dynamic_cast<const engine::Slider*>(&w)) {
      paint_slider(dl, *s, r);
    } else if (auto* f = dynamic_cast<const engine::InputField*>(&w)) {
      paint_input(dl, fonts, *f, r, state);
    }
  }
  // The keyboard's focus: a ring around its button, over everything of the UI.
  for (const UiItem& item : items)
    if (state.keyed && item.widget == state.keyed) {
      // This needs a second pass, since a ring drawn with its own item could be covered by the
      // items after it.
      const float g = 4 * view.scale();
      dl.AddRect({item.rect.x - g, item.rect.y - g},
                 {item.rect.x + item.rect.w + g, item.rect.y + item.rect.h + g},
                 IM_COL32(255, 230, 60, 255), 10 * view.scale(), 0, 4 * view.scale());
    }
}

}  // namespace render
