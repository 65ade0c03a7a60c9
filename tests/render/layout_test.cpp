// Where widgets and banners land in the window, which widget a click reaches, the order things are
// drawn in, and which button a key stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "render/ad_layout.h"
#include "render/canvas_layout.h"
#include "render/key_bindings.h"
#include "support/test_engine.h"

namespace {

using render::CanvasView;
using render::PixelRect;
using testing_support::TestEngine;

void expect_rect(const PixelRect& got, const PixelRect& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(got.h, want.h);
}

TEST(CanvasView, ScalesToTheShorterSideAndGrowsTheLonger) {
  struct Case {
    int w, h;
    float scale, width, height;
  };
  for (const Case& c : {Case{1280, 720, 1, 1280, 720}, Case{640, 360, 0.5f, 1280, 720},
                        Case{1920, 720, 1, 1920, 720}, Case{1280, 1024, 1, 1280, 1024},
                        Case{2560, 1080, 1.5f, 2560 / 1.5f, 720}}) {
    const CanvasView v(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.width(), c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.height(), c.height) << c.w << "x" << c.h;
  }
}

TEST(Place, AnchorPicksThePointOfBothRectangles) {
  const PixelRect parent{100, 50, 400, 200};
  struct Case {
    engine::UiRect r;
    PixelRect want;
  };
  const Case cases[] = {
      {{0, 0, 20, 20, 110, 80}, {120, 70, 110, 80}},       // top-left, inset
      {{1, 0, -20, 20, 130, 80}, {350, 70, 130, 80}},      // top-right, inset
      {{0.5f, 0.5f, 0, 0, 100, 40}, {250, 130, 100, 40}},  // centred
      {{0.5f, 1, 0, -36, 280, 84}, {160, 130, 280, 84}},   // bottom centre, raised
      {{0, 1, 20, -20, 200, 80}, {120, 150, 200, 80}},     // bottom-left
  };
  for (const Case& c : cases) expect_rect(render::place(c.r, parent), c.want);
}

// A widget inside a widget's object is placed in that widget's rectangle; one under an object
// without a widget is placed on the canvas; the window's scale applies to both.
TEST(Layout, ParentWidgetOrCanvas) {
  engine::Image* inner = nullptr;
  engine::Text* loose = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    auto& panel = eng.create_object("Panel");
    panel.add_component<engine::Image>().rect = {0.5f, 0.5f, 0, 0, 560, 480};
    auto& child = panel.add_child("Button");
    inner = &child.add_component<engine::Image>();
    inner->rect = {0.5f, 0, 0, 112, 320, 64};
    auto& holder = eng.create_object("Timer");
    loose = &holder.add_child("Label").add_component<engine::Text>();
    loose->rect = {0.5f, 0, 0, 20, 220, 64};
  });
  e.load();
  expect_rect(render::layout(*inner, CanvasView(1280, 720)), {480, 232, 320, 64});
  expect_rect(render::layout(*loose, CanvasView(1280, 720)), {530, 20, 220, 64});
  expect_rect(render::layout(*inner, CanvasView(640, 360)), {240, 116, 160, 32});
}

struct Scene {
  engine::Image* panel = nullptr;
  engine::Text* panel_title = nullptr;
  engine::Button* hud = nullptr;
  engine::Button* hidden = nullptr;
  engine::Button* on_panel = nullptr;
  engine::Text* on_panel_label = nullptr;
  engine::Image* clear_cover = nullptr;
};

// A HUD button, a panel with a higher layer and a button on it (its children at layer 0), an
// inactive button, and a transparent picture over the HUD button.
TestEngine make_scene(Scene& s) {
  return TestEngine([&s](engine::Engine& eng) {
    auto& canvas = eng.create_object("Canvas");
    auto& hud = canvas.add_child("PauseButton");
    s.hud = &hud.add_component<engine::Button>();
    s.hud->rect = {0, 0, 20, 20, 110, 80};
    auto& hidden = canvas.add_child("ResumeButton");
    s.hidden = &hidden.add_component<engine::Button>();
    s.hidden->rect = {0, 0, 20, 20, 110, 80};
    hidden.set_active(false);
    auto& cover = canvas.add_child("Glass");
    s.clear_cover = &cover.add_component<engine::Image>();
    s.clear_cover->rect = {0, 0, 0, 0, 300, 300};
    s.clear_cover->color = {0, 0, 0, 0};

    auto& panel = eng.create_object("Loading");
    s.panel = &panel.add_component<engine::Image>();
    s.panel->rect = {0.5f, 0.5f, 0, 0, 600, 400};
    s.panel->layer = 100;
    s.panel_title = &panel.add_component<engine::Text>();
    s.panel_title->rect = {0.5f, 0, 0, 0, 600, 60};
    auto& b = panel.add_child("Go");
    s.on_panel = &b.add_component<engine::Button>();
    s.on_panel->rect = {0.5f, 0.5f, 0, 0, 200, 60};
    s.on_panel_label = &b.add_component<engine::Text>();
    s.on_panel_label->rect = s.on_panel->rect;
  });
}

std::vector<const engine::Widget*> order_of(const std::vector<render::UiItem>& items) {
  std::vector<const engine::Widget*> out;
  for (const auto& i : items) out.push_back(i.widget);
  return out;
}

TEST(CollectUi, LayerThenHierarchyAndChildrenNeverBelowTheirParent) {
  Scene s;
  TestEngine e = make_scene(s);
  e.load();
  const auto items = render::collect_ui(*e, CanvasView(1280, 720));
  // The panel's children have layer 0 but draw above the panel; the inactive button is absent.
  const std::vector<const engine::Widget*> want{s.hud,         s.clear_cover, s.panel,
                                                s.panel_title, s.on_panel,    s.on_panel_label};
  EXPECT_EQ(order_of(items), want);
}

TEST(CollectUi, DisabledButtonsStayDisabledPicturesGo) {
  Scene s;
  TestEngine e = make_scene(s);
  e.load();
  s.hud->set_enabled(false);
  s.clear_cover->set_enabled(false);
  const auto items = render::collect_ui(*e, CanvasView(1280, 720));
  const auto order = order_of(items);
  EXPECT_NE(std::find(order.begin(), order.end(), s.hud), order.end());
  EXPECT_EQ(std::find(order.begin(), order.end(), s.clear_cover), order.end());
}

TEST(ButtonAt, ReachesTheTopmostButtonThroughLabelsAndClearPictures) {
  Scene s;
  TestEngine e = make_scene(s);
  e.load();
  const auto items = render::collect_ui(*e, CanvasView(1280, 720));
  EXPECT_EQ(render::button_at(items, 640, 360), s.on_panel);  // its own label does not hide it
  EXPECT_EQ(render::button_at(items, 60, 50), s.hud);         // the clear picture lets it through
  EXPECT_EQ(render::button_at(items, 400, 250), nullptr);     // the panel takes the click
  EXPECT_EQ(render::button_at(items, 1200, 700), nullptr);    // nothing there
  s.panel->game_object().set_active(false);
  EXPECT_EQ(render::button_at(render::collect_ui(*e, CanvasView(1280, 720)), 640, 360), nullptr);
}

TEST(KeyBindings, EscapeResumesWhenItCanElsePauses) {
  Scene s;
  TestEngine e = make_scene(s);
  e.load();
  EXPECT_EQ(render::bound_button(*e, SDLK_ESCAPE), s.hud);
  s.hidden->game_object().set_active(true);
  EXPECT_EQ(render::bound_button(*e, SDLK_ESCAPE), s.hidden);
  s.hidden->interactable = false;
  EXPECT_EQ(render::bound_button(*e, SDLK_ESCAPE), s.hud);
  s.hud->set_enabled(false);
  EXPECT_EQ(render::bound_button(*e, SDLK_ESCAPE), nullptr);
  EXPECT_EQ(render::bound_button(*e, SDLK_q), nullptr);
}

// The keyboard's focus: the first key shows it on the first button the scene built, arrows go to
// the nearest button that way, Tab through reading order, Enter presses; a button that cannot be
// pressed, or lies under something, is passed over.
TEST(ButtonFocus, ArrowsTabAndEnterWorkTheButtonsAFingerCouldPress) {
  std::vector<engine::Button*> b;
  int pressed = -1;
  engine::Image* cover = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    auto& canvas = eng.create_object("Canvas");
    // Built in this order: 0 is the main choice in the middle, 1 and 2 beside it, 3 below.
    const engine::UiRect rects[] = {{0, 0, 500, 100, 200, 80}, {0, 0, 200, 100, 200, 80},
                                    {0, 0, 800, 100, 200, 80}, {0, 0, 500, 300, 200, 80},
                                    {0, 0, 500, 500, 200, 80}, {0, 0, 800, 500, 200, 80}};
    for (int i = 0; i < 6; ++i) {
      auto& o = canvas.add_child("B" + std::to_string(i));
      auto& btn = o.add_component<engine::Button>();
      btn.rect = rects[i];
      btn.on_press = [&pressed, i] { pressed = i; };
      b.push_back(&btn);
    }
    b[4]->interactable = false;
    auto& glass = canvas.add_child("Panel");
    cover = &glass.add_component<engine::Image>();
    cover->rect = {0, 0, 780, 480, 240, 120};  // over button 5
  });
  e.load();
  const auto items = render::collect_ui(*e, CanvasView(1280, 720));
  render::ButtonFocus f;
  EXPECT_EQ(f.focused(items), nullptr);
  const auto key = [&](SDL_Keycode k, bool shift = false) {
    EXPECT_TRUE(f.key(k, shift, items));
    return f.focused(items);
  };
  EXPECT_EQ(key(SDLK_DOWN), b[0]);  // shown, not moved
  EXPECT_EQ(key(SDLK_RIGHT), b[2]);
  EXPECT_EQ(key(SDLK_LEFT), b[0]);
  EXPECT_EQ(key(SDLK_LEFT), b[1]);
  EXPECT_EQ(key(SDLK_LEFT), b[1]);  // nothing further that way
  EXPECT_EQ(key(SDLK_DOWN), b[3]);  // the nearest below, a sideways step counting double
  EXPECT_EQ(key(SDLK_DOWN), b[3]);  // 4 cannot be pressed, 5 lies under the panel
  // Reading order: 1, 0, 2, 3.
  EXPECT_EQ(key(SDLK_TAB), b[1]);
  EXPECT_EQ(key(SDLK_TAB), b[0]);
  EXPECT_EQ(key(SDLK_TAB, true), b[1]);
  EXPECT_EQ(pressed, -1);
  key(SDLK_RETURN);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(f.key(SDLK_q, false, items));
  cover->game_object().set_active(false);
  EXPECT_EQ(render::pressable_buttons(render::collect_ui(*e, CanvasView(1280, 720))).size(), 5u);
}

TEST(BannerRect, EachPositionOnTheSimulatedScreen) {
  const adsdk::AdSize banner = adsdk::AdSize::banner();
  const adsdk::ScreenSize screen{1280, 720};
  struct Case {
    adsdk::AdPosition at;
    PixelRect want;
  };
  const Case cases[] = {
      {adsdk::AdPosition::kTop, {480, 0, 320, 50}},
      {adsdk::AdPosition::kBottom, {480, 670, 320, 50}},
      {adsdk::AdPosition::kTopLeft, {0, 0, 320, 50}},
      {adsdk::AdPosition::kTopRight, {960, 0, 320, 50}},
      {adsdk::AdPosition::kBottomLeft, {0, 670, 320, 50}},
      {adsdk::AdPosition::kBottomRight, {960, 670, 320, 50}},
      {adsdk::AdPosition::kCenter, {480, 335, 320, 50}},
  };
  for (const Case& c : cases)
    expect_rect(render::banner_rect(banner, c.at, screen, 1280, 720), c.want);
  // A window twice the screen's size shows the banner twice as large, still in its corner.
  expect_rect(render::banner_rect(adsdk::AdSize::medium_rectangle(),
                                  adsdk::AdPosition::kBottomRight, screen, 2560, 1440),
              {1960, 940, 600, 500});
}

}  // namespace
