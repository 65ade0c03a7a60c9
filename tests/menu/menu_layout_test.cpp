// The menu scene as a front end and a scenario see it: every control bound and on the canvas,
// clear of the banner corners, and every field and operation reachable by its name.
#include <set>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/ui_layout.h"
#include "menu_fixture.h"
#include "state/keys.h"

namespace menu_test {
namespace {

// Checks the built menu scene from the outside. One test computes where each widget lands on the
// canvas and requires controls to be bound and clear of the two banner areas. Another lays the
// level grid out in screen pixels and checks that locks are drawn, and taps land, where the unlock
// rule says. The last collects the names that both menu classes give to a reflector and compares
// them with fixed lists, so a renamed, added or dropped member fails here.
struct Box {
  float x, y, w, h;
  // The comparisons are strict, so boxes that merely share an edge do not overlap. A 100-wide
  // control at x 0 and a box starting at x 100 pass, since 100 < 100 is false.
  bool overlaps(const Box& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// Returns the first widget among the object's components, or null for an object that only groups
// others; place() then looks further up.
const engine::Widget* widget_of(const engine::GameObject& o) {
  for (const auto& c : o.components())
    if (auto* w = dynamic_cast<const engine::Widget*>(c.get())) return w;
  return nullptr;
}

// Where a widget lands on the canvas: anchored in its nearest widget ancestor, else the canvas.
Box place(const engine::Widget& w) {
  // Stays the full canvas when no ancestor carries a widget, which also ends the recursion.
  Box parent{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  for (const engine::GameObject* p = w.game_object().parent(); p; p = p->parent())
    if (const engine::Widget* pw = widget_of(*p)) {
      // The ancestor is placed by the same rule, so offsets add up through any depth of nesting.
      // The walk stops at the nearest one because its box already includes everything above it.
      parent = place(*pw);
      break;
    }
  const engine::UiRect& r = w.rect;
  // The anchor picks the same fraction of the parent and of the widget, and x and y shift it from
  // there. With a parent at x 100 and 400 wide, anchor 0.5, offset 10 and width 100: 100 + 200 +
  // 10 - 50 = 260, so the widget's centre lies 10 right of the parent's.
  return {parent.x + r.anchor_x * parent.w + r.x - r.anchor_x * r.w,
          parent.y + r.anchor_y * parent.h + r.y - r.anchor_y * r.h, r.w, r.h};
}

// The small banner top-right and the medium rectangle bottom-right, where the menu shows them.
constexpr Box kSmallBanner{engine::kCanvasWidth - 320, 0, 320, 50};
constexpr Box kLargeBanner{engine::kCanvasWidth - 300, engine::kCanvasHeight - 250, 300, 250};

TEST_F(MenuScene, EveryControlIsBoundOnTheCanvasAndClearOfTheBanners) {
  open();
  int controls = 0;
  for (engine::Component* c : e().all_components()) {
    auto* w = dynamic_cast<engine::Widget*>(c);
    if (!w) continue;
    // Names the object and its widget class in each failure message, since one loop covers the
    // whole scene.
    const std::string name = w->game_object().name() + " (" + std::string(c->class_name()) + ")";
    const Box b = place(*w);
    EXPECT_GE(b.x, 0) << name;
    EXPECT_GE(b.y, 0) << name;
    EXPECT_LE(b.x + b.w, engine::kCanvasWidth) << name;
    EXPECT_LE(b.y + b.h, engine::kCanvasHeight) << name;
    // Only widgets that take input must avoid the banners; labels, images and panels need only
    // stay on the canvas.
    const bool control = dynamic_cast<engine::Button*>(c) || dynamic_cast<engine::Slider*>(c) ||
                         dynamic_cast<engine::InputField*>(c);
    if (!control) continue;
    ++controls;
    EXPECT_FALSE(b.overlaps(kSmallBanner)) << name;
    EXPECT_FALSE(b.overlaps(kLargeBanner)) << name;
    // Each kind of control keeps its callback in its own field, so the cast that succeeds decides
    // which one is tested. A new kind of control needs a line both here and in the condition
    // above.
    bool bound = false;
    if (auto* button = dynamic_cast<engine::Button*>(c))
      bound = static_cast<bool>(button->on_press);
    if (auto* slider = dynamic_cast<engine::Slider*>(c))
      bound = static_cast<bool>(slider->on_change);
    if (auto* field = dynamic_cast<engine::InputField*>(c))
      bound = static_cast<bool>(field->on_change);
    EXPECT_TRUE(bound) << name;
  }
  // Guards against passing on nothing: with few or no controls found, the checks in the loop would
  // hardly have run.
  EXPECT_GT(controls, 60);
}

// Whatever the unlock rule last did to child 1, an unlocked tile shows no lock and a tap in its
// middle reaches it; a locked tile shows its lock. Its number shows either way.
TEST_F(MenuScene, LocksShowOnLockedTilesOnlyAndNeverTakeATapFromAnUnlockedOne) {
  prefs().set_int(keys::kFirst, 1);
  // A value of 4 unlocks indexes 0 to 4, which are levels 1 to 5.
  prefs().set_int(keys::kMissionCheck, 4);
  open();
  menu().Main_Pannel->set_active(false);
  menu().LevelSelection_Pannel->set_active(true);
  // The two passes differ in child 1. Start-up hides it on unlocked tiles, while UnlockAllLevel
  // makes it active on all of them, so in the second pass its active flag no longer tells whether
  // a lock may be seen.
  for (const bool reapplied : {false, true}) {
    SCOPED_TRACE(reapplied ? "after UnlockAllLevel" : "after start-up");
    if (reapplied) menu().UnlockAllLevel();
    frames(1);
    const engine::CanvasView view(1280, 720);
    const std::vector<engine::UiItem> items = engine::collect_ui(e(), view);
    for (std::size_t j = 0; j < menu().Levels.size(); ++j) {
      engine::GameObject* tile = menu().Levels[j];
      engine::GameObject* lock = tile->child(1);
      const bool unlocked = j <= 4;
      bool lock_drawn = false;
      // Climbs from each collected widget to its ancestors, so an image nested below the lock
      // object counts too. An image with alpha 0 does not count, as nothing of it can be seen.
      for (const engine::UiItem& i : items)
        for (const engine::GameObject* o = &i.widget->game_object(); o; o = o->parent())
          if (o == lock && dynamic_cast<engine::Image*>(i.widget) &&
              static_cast<engine::Image*>(i.widget)->color.a > 0)
            lock_drawn = true;
      EXPECT_EQ(lock_drawn, !unlocked) << "level " << j + 1;
      const engine::PixelRect r = engine::layout(button_of(tile), view);
      // The tap point is computed with the same view as the collected items, so both are in the
      // same pixels. The tile's own button must be found there, which fails if anything in front
      // of it takes the tap.
      EXPECT_EQ(engine::button_at(items, r.x + r.w / 2, r.y + r.h / 2),
                tile->get_component<engine::Button>())
          << "level " << j + 1;
      EXPECT_EQ(button_of(tile).label, std::to_string(j + 1));
    }
  }
}

// Records the names passed to it and ignores the accessors. The names are copied into strings, so
// they do not depend on the views staying valid after reflect() returns.
struct Names : engine::Reflector {
  std::vector<std::string> fields, ops;
  void add_field(std::string_view n, engine::FieldAccess) override { fields.emplace_back(n); }
  void add_op(std::string_view n, engine::OpAccess) override { ops.emplace_back(n); }
};

TEST_F(MenuScene, ScenariosReachEveryFieldAndOperationByItsName) {
  const std::vector<std::string> menu_fields = {
      "Main_Pannel",    "Setting_Pannel", "LevelSelection_Pannel",
      "Garage_Pannel",  "Shop_Pannel",    "Profile_Pannel",
      "Loading_Pannel", "LeftDrive",      "RightDrive",
      "Vehicle1",       "Vehicle2",       "Vehicle3",
      "Vehicle4",       "Vehicle5",       "Vehicle6",
      "Vehicle7",       "Vehicle8",       "Vehicle9",
      "PlayButton",     "Buy2",           "Buy3",
      "Buy4",           "Buy5",           "Buy6",
      "Buy7",           "Buy8",           "Buy9",
      "SoundOn",        "SoundOff",       "Tillt",
      "Ster",           "Both",           "Face1",
      "Face2",          "Face3",          "Levels",
      "TotalCoin",      "DriverName",     "Click_Sound",
      "Sound_Source",   "PriceText",      "R_Num",
      "Vehicle1_Price", "Vehicle2_Price", "Vehicle3_Price",
      "Vehicle4_Price", "Vehicle5_Price", "Vehicle6_Price",
      "Vehicle7_Price", "Vehicle8_Price", "Vehicle9_Price",
      "PlayerName",     "SoundBar",       "Open4mMain",
      "clicks",         "sound_bar_value"};
  const std::set<std::string> menu_ops = {"OpenProfile_4m_Main",
                                          "BackMain_4m_Profile",
                                          "OpenShopPannel_4m_Main",
                                          "BackMain_4m_Shop",
                                          "OpenSetting_4m_Main",
                                          "BackMain_4m_Setting",
                                          "OpenLevel_4m_Main",
                                          "BackMain_4m_Level",
                                          "Exit",
                                          "OpenExit_4m_Main",
                                          "SoundOnSet",
                                          "SoundOffSet",
                                          "SoundSet",
                                          "Steer",
                                          "Tilt",
                                          "BothWay",
                                          "Left_Drive",
                                          "Right_Drive",
                                          "Face_1",
                                          "Face_2",
                                          "Face_3",
                                          "Change_Name",
                                          "Set_Player_Name",
                                          "OpenUrl",
                                          "Unlock_AllVehicle",
                                          "OpenGarage_4m_Main",
                                          "Open_GaragePannel",
                                          "Open_GaragePannel4mLevel",
                                          "Close_GaragePannel",
                                          "BackLevel_4m_Garage",
                                          "Open_LevelPannl4mGaragePannel",
                                          "NextCar",
                                          "BackCar",
                                          "Buy_Car",
                                          "Update_CoinText",
                                          "UpdtaeCoinsTex",
                                          "Watch_RewardedAD",
                                          "Play_Sound",
                                          "Select_Level",
                                          "PlayGame",
                                          "UnlockAllLevel",
                                          "Show_Interstitial_Ad"};
  open();
  Names m;
  menu().reflect(m);
  // Fields are compared as a list, so their order counts as well: a new field must be entered here
  // at the place where reflect() adds it.
  EXPECT_EQ(m.fields, menu_fields);
  EXPECT_EQ(std::set<std::string>(m.ops.begin(), m.ops.end()), menu_ops);
  // The set comparison ignores order but would also swallow a repeated name. An operation added
  // twice would give 43 names against 42 and fail here.
  EXPECT_EQ(m.ops.size(), menu_ops.size());

  Names l;
  legacy().reflect(l);
  EXPECT_EQ(l.fields, (std::vector<std::string>{"mainpanel", "levelselection", "lodingpanel",
                                                "Levelbtn", "click", "privacy_url", "store_url",
                                                "clicks", "green_levels"}));
  EXPECT_EQ(std::set<std::string>(l.ops.begin(), l.ops.end()),
            (std::set<std::string>{"select", "play", "back", "privcy", "rateus", "OpenUrl"}));
}

}  // namespace
}  // namespace menu_test
