// Every panel of every scene, at every window shape from a small phone to a wide monitor, against
// every banner rectangle the ad layer can show in that scene: no control lies under a banner or
// off the screen, and no text is drawn over another text or over a control it does not label.
// The scenes are the program's own, driven into each state the player can meet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adsdk/banner_frame.h"
#include "app/object_path.h"
#include "app/program.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "gameplay/level_complete.h"
#include "gameplay/set_control.h"
#include "gameplay/timer.h"
#include "menu/mian_menu.h"
#include "state/keys.h"

namespace {

using engine::PixelRect;

// Window shapes: 640x360 to 2560x1440 at 16:9, and the other shapes a desktop window takes.
constexpr std::pair<int, int> kWindows[] = {{640, 360},   {1280, 720},  {1920, 1080}, {2560, 1440},
                                            {1024, 768},  {1280, 1024}, {1280, 800},  {2560, 1080},
                                            {3440, 1440}, {800, 600}};

struct Banner {
  adsdk::AdSize size;
  adsdk::AdPosition position;
  std::string from;
};

// What the ad layer can put up in any scene: the tiered manager's small banner at the top-right
// (the game's one position for it, and where an app-open ad puts it back) and its medium rectangle
// at the bottom-right (the game's hooks show it nowhere else, and the app-open ad puts back only
// where it was); and every slot the direct controller's shipped settings request, its slots named
// for their place and size.
std::vector<Banner> possible_banners(engine::Engine& e, const engine::ClassCatalog& catalog) {
  std::vector<Banner> out = {
      {adsdk::AdSize::banner(), adsdk::AdPosition::kTopRight, "small banner"},
      {adsdk::AdSize::medium_rectangle(), adsdk::AdPosition::kBottomRight, "medium rectangle"}};
  app::Members m;
  EXPECT_TRUE(app::collect_members(&e, catalog, "AdsScript", m));
  struct Place {
    const char* name;
    adsdk::AdPosition at;
  };
  const Place places[] = {{"TopLeft", adsdk::AdPosition::kTopLeft},
                          {"TopRight", adsdk::AdPosition::kTopRight},
                          {"TopCenter", adsdk::AdPosition::kTop},
                          {"BottomLeft", adsdk::AdPosition::kBottomLeft},
                          {"BottomRight", adsdk::AdPosition::kBottomRight},
                          {"BottomCenter", adsdk::AdPosition::kBottom}};
  for (const auto& [name, access] : m.fields) {
    if (name.rfind("Req_", 0) != 0 || name.find("Banner") == std::string::npos || !access.get ||
        access.get() != "true")
      continue;
    for (const Place& p : places)
      if (name.find(p.name) == 4) {
        const bool large = name.find("Large") != std::string::npos;
        out.push_back({large ? adsdk::AdSize::medium_rectangle() : adsdk::AdSize::banner(), p.at,
                       "direct controller's " + name.substr(4)});
      }
  }
  return out;
}

class ScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ProgramOptions o;
    o.config_path = app::Program::default_config_path();
    o.simulated_utc = true;
    auto created = app::Program::create(o);
    ASSERT_TRUE(created.ok()) << created.message();
    program_ = std::move(created).value();
    program_->engine().prefs().set_int(keys::kFirst, 1);
    program_->engine().prefs().set_int(keys::kMissionCheck, 6);
    program_->boot();
  }

  engine::Engine& e() { return program_->engine(); }
  // Runs frames, closing any full-screen ad after a moment as a player would.
  void run(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      e().step(engine::kFrameTicks);
      if (program_->sdk().onscreen_ad()) program_->sdk().user_close();
    }
  }
  template <class T>
  T* find() {
    for (engine::Component* c : e().all_components())
      if (auto* t = dynamic_cast<T*>(c); t && t->game_object().active_in_hierarchy()) return t;
    return nullptr;
  }

  // The screen as it is now, at every window shape.
  void check(const std::string& state) {
    SCOPED_TRACE(state);
    const std::vector<Banner> banners = possible_banners(e(), program_->catalog());
    int controls = 0;
    for (const auto& [w, h] : kWindows) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const engine::CanvasView view(w, h);
      const std::vector<engine::UiItem> items = engine::collect_ui(e(), view);
      std::vector<PixelRect> banner_rects;
      for (const Banner& b : banners) {
        const adsdk::ScreenRect f =
            adsdk::banner_frame(b.size, b.position, program_->sdk().screen());
        const float sx = static_cast<float>(w) / static_cast<float>(program_->sdk().screen().width);
        const float sy =
            static_cast<float>(h) / static_cast<float>(program_->sdk().screen().height);
        banner_rects.push_back({f.x * sx, f.y * sy, f.w * sx, f.h * sy});
      }
      for (const engine::UiItem& i : items) {
        const std::string name = i.widget->game_object().name();
        const bool control = engine::is_control(*i.widget);
        if (!control && !dynamic_cast<const engine::Text*>(i.widget)) continue;
        // On the screen, whole.
        EXPECT_GE(i.rect.x, -0.5f) << name;
        EXPECT_GE(i.rect.y, -0.5f) << name;
        EXPECT_LE(i.rect.x + i.rect.w, static_cast<float>(w) + 0.5f) << name;
        EXPECT_LE(i.rect.y + i.rect.h, static_cast<float>(h) + 0.5f) << name;
        if (!control) continue;
        ++controls;
        for (std::size_t b = 0; b < banners.size(); ++b)
          EXPECT_FALSE(i.rect.overlaps(banner_rects[b]))
              << name << " under the " << banners[b].from;
      }
      expect_no_text_over_text(items);
    }
    EXPECT_GT(controls, 0) << "nothing to press on this screen";
  }

  // A label may lie on the control it belongs to (its own object or an ancestor's), nowhere else
  // on a control, and never on another label.
  static void expect_no_text_over_text(const std::vector<engine::UiItem>& items) {
    const auto belongs = [](const engine::GameObject& label, const engine::GameObject& owner) {
      for (const engine::GameObject* o = &label; o; o = o->parent())
        if (o == &owner) return true;
      return false;
    };
    for (std::size_t a = 0; a < items.size(); ++a) {
      const auto* text = dynamic_cast<const engine::Text*>(items[a].widget);
      if (!text || text->text.empty()) continue;
      for (std::size_t b = 0; b < items.size(); ++b) {
        if (a == b || !items[a].rect.overlaps(items[b].rect)) continue;
        const engine::Widget& other = *items[b].widget;
        const bool other_text = dynamic_cast<const engine::Text*>(&other) &&
                                !static_cast<const engine::Text&>(other).text.empty();
        if (!other_text && !engine::is_control(other)) continue;
        if (belongs(text->game_object(), other.game_object()) ||
            belongs(other.game_object(), text->game_object()))
          continue;
        ADD_FAILURE() << "\"" << text->text << "\" (" << text->game_object().name() << ") over "
                      << other.game_object().name();
      }
    }
  }

  std::unique_ptr<app::Program> program_;
};

TEST_F(ScreenLayout, EveryMenuPanel) {
  run(8);
  MianMenu* menu = find<MianMenu>();
  ASSERT_NE(menu, nullptr);
  using Step = std::function<void()>;
  const std::vector<std::pair<std::string, Step>> states = {
      {"main", [] {}},
      {"settings", [&] { menu->OpenSetting_4m_Main(); }},
      {"profile", [&] { menu->OpenProfile_4m_Main(); }},
      {"shop", [&] { menu->OpenShopPannel_4m_Main(); }},
      {"level selection", [&] { menu->OpenLevel_4m_Main(); }},
      {"level selection, unlock rule applied again",
       [&] {
         menu->OpenLevel_4m_Main();
         menu->UnlockAllLevel();
       }},
      {"garage from the main panel", [&] { menu->OpenGarage_4m_Main(); }},
      {"garage from a level",
       [&] {
         menu->OpenLevel_4m_Main();
         menu->Select_Level(2);
       }},
      {"garage on the third truck",
       [&] {
         menu->OpenLevel_4m_Main();
         menu->Select_Level(0);
         menu->NextCar();
         menu->NextCar();
       }},
      {"garage from the settings",
       [&] {
         menu->OpenSetting_4m_Main();
         menu->Open_GaragePannel();
       }},
  };
  for (const auto& [name, step] : states) {
    for (engine::GameObject* p :
         {menu->Main_Pannel, menu->Setting_Pannel, menu->LevelSelection_Pannel, menu->Garage_Pannel,
          menu->Shop_Pannel, menu->Profile_Pannel})
      p->set_active(p == menu->Main_Pannel);
    step();
    run(0.1);
    check(name);
  }
  // The loading panel covers the whole screen: no tap reaches a control under it.
  menu->Loading_Pannel->set_active(true);
  for (const auto& [w, h] : kWindows) {
    const std::vector<engine::UiItem> items = engine::collect_ui(e(), engine::CanvasView(w, h));
    for (const engine::UiItem& i : items) {
      if (!engine::is_control(*i.widget)) continue;
      EXPECT_EQ(engine::button_at(items, i.rect.x + i.rect.w / 2, i.rect.y + i.rect.h / 2), nullptr)
          << i.widget->game_object().name() << " at " << w << "x" << h;
    }
  }
}

TEST_F(ScreenLayout, EveryGameplayPanelAndControlMode) {
  run(8);
  MianMenu* menu = find<MianMenu>();
  ASSERT_NE(menu, nullptr);
  menu->OpenLevel_4m_Main();
  menu->Select_Level(1);
  menu->PlayGame();
  run(4);
  ASSERT_EQ(e().active_scene_index(), 2);
  SetControl* modes = find<SetControl>();
  Timer* timer = find<Timer>();
  ASSERT_NE(modes, nullptr);
  ASSERT_NE(timer, nullptr);
  run(1);
  for (void (SetControl::*mode)() : {&SetControl::Steer, &SetControl::Tilt, &SetControl::BothWay}) {
    (modes->*mode)();
    run(0.1);
    check("driving, control mode " + std::to_string(e().prefs().get_int(keys::kControl)));
  }
  timer->Puse();
  run(0.1);
  check("paused");
  timer->resume();
  run(0.1);
  timer->timeLeft = 1;
  run(5);
  ASSERT_TRUE(timer->failpanel->active_self());
  check("failed: time's up");

  timer->retry();
  run(1);
  Level_complete* finish = find<Level_complete>();
  ASSERT_NE(finish, nullptr);
  engine::GameObject truck(e(), "truck", nullptr);
  truck.set_tag("comp");
  finish->on_trigger_enter(truck);
  run(5);
  ASSERT_TRUE(finish->Level_complet->active_self());
  check("complete");
}

}  // namespace
