// The screens of `truckgame screenshot` are scenarios: each ends on what its name says, and a name
// that is none of them is refused with the list of those that are.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/object_path.h"
#include "app/screenshot.h"
#include "engine/game_object.h"

namespace {

std::unique_ptr<app::ShotSession> open_session() {
  render::FrontendOptions front;
  front.offscreen = true;
  front.sound = false;
  auto created = app::ShotSession::create({}, front);
  EXPECT_TRUE(created.ok()) << created.message();
  return created ? std::move(created).value() : nullptr;
}

// Whether the object a controller's field names (`Timer.failpanel`) is active in the hierarchy.
bool shown(app::ShotSession& s, const std::string& path) {
  auto parts = app::split_path(path);
  app::Members m;
  if (!parts ||
      !app::collect_members(&s.program().engine(), s.program().catalog(), parts->class_name, m))
    return false;
  auto found = app::find_field(m, *parts);
  const engine::FieldAccess* f = found ? &*found : nullptr;
  engine::GameObject* o = f && f->object ? f->object(0) : nullptr;
  return o && o->active_in_hierarchy();
}

TEST(ScreenStaging, EachScreenEndsWhereItsNameSays) {
  struct Case {
    const char* screen;
    adsdk::Onscreen onscreen;
    int scene;
    const char* panel;  // a panel that must be up, or null
  };
  const Case cases[] = {
      {"consent", adsdk::Onscreen::kConsent, 0, nullptr},
      {"rewarded", adsdk::Onscreen::kRewarded, 1, nullptr},
      {"rewardedinterstitial", adsdk::Onscreen::kRewardedInterstitial, 1, nullptr},
      {"appopen", adsdk::Onscreen::kAppOpen, 1, nullptr},
      {"pause", adsdk::Onscreen::kNone, 2, "Timer.pausepanel"},
      {"fail", adsdk::Onscreen::kNone, 2, "Timer.failpanel"},
      {"complete", adsdk::Onscreen::kNone, 2, "Level_complete.Level_complet"},
  };
  for (const Case& c : cases) {
    auto s = open_session();
    ASSERT_NE(s, nullptr);
    const engine::Status staged = s->stage(c.screen);
    ASSERT_TRUE(staged.ok()) << c.screen << ": " << staged.message();
    EXPECT_EQ(s->program().sdk().onscreen(), c.onscreen) << c.screen;
    EXPECT_EQ(s->program().engine().active_scene_index(), c.scene) << c.screen;
    if (c.panel) {
      EXPECT_TRUE(shown(*s, c.panel)) << c.screen << ": " << c.panel;
    }
  }
}

TEST(ScreenStaging, AnUnknownNameIsRefusedWithTheNamesThereAre) {
  for (const char* name : {"menus", "gameplay:0", "gameplay:16", "driving:", ""}) {
    auto s = open_session();
    ASSERT_NE(s, nullptr);
    const engine::Status staged = s->stage(name);
    ASSERT_FALSE(staged.ok()) << name;
    EXPECT_EQ(staged.message().rfind(
                  "screen " + std::string(name) + ": unknown (try one of: boot, consent, menu,", 0),
              0u)
        << staged.message();
    EXPECT_NE(staged.message().find(", gameplay:N, driving:N)"), std::string::npos)
        << staged.message();
    // Nothing was run: the program was never booted.
    EXPECT_FALSE(s->program().booted()) << name;
  }
}

}  // namespace
