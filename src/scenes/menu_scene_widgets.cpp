/*
 * Builds the menu's basic widgets, each as a named object carrying one UI component. A panel comes
 * first, since the other builders hang their object under a parent passed in. They return
 * references to the new component, so a caller can adjust it after creation, while the panel
 * returns its object to serve as that parent.
 */
#include <utility>

#include "engine/engine.h"
#include "menu/mian_menu.h"
#include "scenes/menu_parts.h"

namespace scenes::menu_parts {

engine::GameObject& panel(engine::Engine& engine, std::string name, engine::Color background) {
  engine::GameObject& p = engine.create_object(std::move(name));
  auto& bg = p.add_component<engine::Image>();
  bg.rect = {0.5f, 0.5f, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  // Whatever the window's shape, the panel covers it; its controls keep to their corners.
  bg.rect.fill = true;
  bg.color = background;
  return p;
}

engine::Button& button(engine::GameObject& parent, std::string name, std::string label,
                       engine::UiRect rect, std::function<void()> on_press) {
  engine::GameObject& o = parent.add_child(std::move(name));
  auto& b = o.add_component<engine::Button>();
  b.label = std::move(label);
  b.rect = rect;
  b.on_press = std::move(on_press);
  return b;
}

engine::Text& label(engine::GameObject& parent, std::string name, std::string text,
                    engine::UiRect rect, float font_size) {
  engine::GameObject& o = parent.add_child(std::move(name));
  auto& t = o.add_component<engine::Text>();
  t.text = std::move(text);
  t.rect = rect;
  t.font_size = font_size;
  t.color = {1, 1, 1, 1};
  return t;
}

engine::Image& picture(engine::GameObject& parent, std::string name, engine::UiRect rect,
                       engine::Color color) {
  engine::GameObject& o = parent.add_child(std::move(name));
  auto& img = o.add_component<engine::Image>();
  img.rect = rect;
  img.color = color;
  return img;
}

engine::UiRect left_of_banners(float x, float y, float w, float h) {
  // The width term is zero when kClearMiddle is 0.5 and grows with the distance from it: at 0.4,
  // for example, a 200-wide control gets 20 taken off its x.
  return {kClearMiddle, 0, x + (kClearMiddle - 0.5f) * w, y, w, h};
}

void title(engine::GameObject& panel, std::string text) {
  label(panel, "Title", std::move(text), {0.5f, 0, 0, 28, 640, 72}, 52);
}

void coin_counter(engine::GameObject& panel, MianMenu& menu) {
  engine::Image& box = picture(panel, "Coins", {0, 0, 24, 24, 220, 52}, {0, 0, 0, 0.45f});
  // Icon and number are children of the box, side by side: the icon takes 8 to 44 of its 220
  // width, the number 52 to 212.
  picture(box.game_object(), "CoinIcon", {0, 0.5f, 8, 0, 36, 36}, {1.0f, 0.8f, 0.1f, 1});
  engine::Text& amount = label(box.game_object(), "Amount", "0", {0, 0.5f, 52, 0, 160, 44}, 30);
  // The menu keeps a plain pointer, so this text must live as long as the menu uses the list.
  menu.TotalCoin.push_back(&amount);
}

}  // namespace scenes::menu_parts
