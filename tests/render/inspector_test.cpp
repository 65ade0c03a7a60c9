// The ad inspector: what it reads of the ad layer and the simulator, its faults by hand as
// scenario commands, and its place in the window beside the game, never over it.
#include "render/inspector.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenario_session.h"
#include "app/scenario_text.h"
#include "app/screenshot.h"
#include "engine/log.h"
#include "render/ad_layer.h"
#include "render/canvas_layout.h"
#include "render/inspector_controls.h"
#include "render/inspector_model.h"
#include "support/quiet_runner.h"

namespace {

using render::InspectorFormat;
using render::InspectorModel;

const InspectorFormat& format(const InspectorModel& m, const std::string& name) {
  for (const InspectorFormat& f : m.formats)
    if (f.name == name) return f;
  ADD_FAILURE() << "no format " << name;
  return m.formats.front();
}

InspectorModel model_of(app::ScenarioSession& s) {
  app::Program& p = *s.program_if_any();
  return render::read_inspector(p.engine(), p.sdk());
}

TEST(InspectorModel, AFailedTierShowsItsRequestItsErrorAndTheNextTierTakingOver) {
  // The publisher's own units, one per tier, so the SDK's counts are the tiers' counts.
  app::ScenarioSession s("inspector", test_support::quiet_runner());
  ASSERT_TRUE(s.run_line("set AdmobAdsManager.enableTestAds false\n"
                         "sdk fill ca-app-pub-7310512204963840/1100000001 N\n"
                         "boot\nwait 1.6",
                         0)
                  .ok());
  const InspectorModel m = model_of(s);
  ASSERT_TRUE(m.manager);
  EXPECT_TRUE(m.initialized);
  const InspectorFormat& f = format(m, "Interstitial");
  EXPECT_EQ(f.status, "Loaded");
  const render::InspectorTier& high = f.tiers[0];
  const render::InspectorTier& medium = f.tiers[1];
  EXPECT_EQ(high.unit, "ca-app-pub-7310512204963840/1100000001");
  EXPECT_FALSE(high.current);
  EXPECT_TRUE(medium.current);
  EXPECT_EQ(high.stats.requests, 1);
  EXPECT_EQ(high.stats.no_fills, 1);
  EXPECT_EQ(high.stats.fills, 0);
  EXPECT_EQ(high.stats.last_error, "Code: 3, Message: No fill.");
  EXPECT_FALSE(high.showable);
  EXPECT_EQ(medium.stats.requests, 1);
  EXPECT_EQ(medium.stats.fills, 1);
  EXPECT_TRUE(medium.held);
  EXPECT_TRUE(medium.showable);
  EXPECT_TRUE(high.shared_with.empty());
  EXPECT_EQ(f.tiers[2].stats.requests, 0);
  // The Medium request put the load on the Low event and its fill took it off again.
  EXPECT_EQ(f.low_event_size, 0u);
  EXPECT_EQ(m.ad_types, "Ad");
  EXPECT_EQ(m.remove_ads, 0);
  EXPECT_EQ(m.network, "lan");
  ASSERT_EQ(m.latches.size(), 4u);
  for (const auto& l : m.latches) EXPECT_FALSE(l.set) << l.name;
}

TEST(InspectorModel, TiersThatShareAUnitSaySo) {
  app::ScenarioSession s("inspector", test_support::quiet_runner());
  ASSERT_TRUE(s.run_line("boot\nwait 1.1", 0).ok());
  const InspectorModel m = model_of(s);
  const InspectorFormat& f = format(m, "Interstitial");
  EXPECT_EQ(f.tiers[0].shared_with, "M, L");
  // The small and the medium banners use the same test unit as banners.
  EXPECT_NE(format(m, "Small banner").tiers[0].shared_with.find("Medium banner H"),
            std::string::npos);
  // Nothing else requested the interstitial's unit: its one request counts once on every row.
  EXPECT_EQ(f.tiers[0].stats.requests, 1);
  EXPECT_EQ(f.tiers[2].stats.requests, 1);
}

TEST(InspectorModel, ImpressionsClicksRewardsAndRevenueOfTheAdOnScreen) {
  app::ScenarioSession s("inspector", test_support::quiet_runner());
  ASSERT_TRUE(s.run_line("set AdmobAdsManager.enableTestAds false\nboot\nwait 1.1\n"
                         "call AdmobAdsManager.ShowRewardedVideo\nframes 2\n"
                         "ad impression\nad click\nad reward\nad paid 2500 USD\nad paid 500 USD\n",
                         0)
                  .ok());
  const InspectorModel m = model_of(s);
  const adsdk::UnitStats& st = format(m, "Rewarded video").tiers[0].stats;
  EXPECT_EQ(st.shows, 1);
  EXPECT_EQ(st.impressions, 1);
  EXPECT_EQ(st.clicks, 1);
  EXPECT_EQ(st.rewards, 1);
  EXPECT_EQ(st.paid_micros.at("USD"), 3000);
  EXPECT_EQ(format(m, "Interstitial").tiers[0].stats.impressions, 0);
}

// Every fault button is a scenario command the interpreter takes, that logs itself, and whose
// state the inspector then shows as chosen.
TEST(InspectorControls, EveryControlRunsAsItsCommandAndShowsItsEffect) {
  auto log = std::make_shared<engine::CaptureSink>();
  const int sink = engine::Log::add_sink(log);
  app::ScenarioSession s("inspector", test_support::quiet_runner());
  ASSERT_TRUE(s.run_line("boot\nwait 1", 0).ok());
  const std::vector<render::FaultControl> controls =
      render::fault_controls(model_of(s), "Set by hand");
  ASSERT_GT(controls.size(), 40u);
  for (const render::FaultControl& c : controls) {
    const auto line = app::command_line(c.command);
    ASSERT_TRUE(line.ok());
    log->clear();
    const engine::Status err = s.run_line("inspector " + *line, 0);
    ASSERT_TRUE(err.ok()) << *line << ": " << err.message();
    ASSERT_FALSE(log->lines().empty()) << *line;
    EXPECT_EQ(log->lines().front().text, "inspector: " + *line);
    // A choice of state shows as chosen once made ("reset" and a refresh failure are acts).
    for (const render::FaultControl& after : render::fault_controls(model_of(s), "Set by hand")) {
      if (after.group != c.group || after.label != c.label) continue;
      const bool stateful = c.group.find("refresh") == std::string::npos && c.label != "reset";
      if (stateful) {
        EXPECT_TRUE(after.active) << *line;
      }
    }
  }
  engine::Log::remove_sink(sink);
}

class InspectorWindow : public ::testing::Test {
 protected:
  void stage(const std::string& screen) {
    render::FrontendOptions front;
    front.offscreen = true;
    front.sound = false;
    front.inspector = true;
    auto created = app::ShotSession::create({}, front);
    ASSERT_TRUE(created.ok()) << created.message();
    session_ = std::move(created).value();
    const engine::Status staged = session_->stage(screen);
    ASSERT_TRUE(staged.ok()) << staged.message();
    session_->shoot(2);
  }
  std::unique_ptr<app::ShotSession> session_;
};

// The panel is its own area: the game's canvas, every control on it (the driving controls are
// widgets of the scene) and the full-screen ads all lie left of it.
TEST_F(InspectorWindow, ThePanelNeverCoversTheGame) {
  for (const char* screen : {"menu", "garage", "gameplay:1", "pause"}) {
    stage(screen);
    render::Frontend& f = session_->front();
    ASSERT_TRUE(f.inspector_open());
    const render::CanvasView view = f.view();
    const float edge = static_cast<float>(f.game_width());
    // The window grew by the panel: the game keeps its 1280 pixels.
    EXPECT_EQ(f.game_width(), 1280) << screen;
    // Every widget of the scene, the on-screen pedals and wheel among them.
    int controls = 0;
    for (const render::UiItem& item : render::collect_ui(session_->program().engine(), view)) {
      EXPECT_LE(item.rect.x + item.rect.w, edge + 0.5f) << screen;
      controls += dynamic_cast<engine::Button*>(item.widget) != nullptr ||
                  dynamic_cast<engine::HoldControl*>(item.widget) != nullptr;
    }
    EXPECT_GT(controls, 0) << screen;
    const render::FullScreenLayout ad = render::full_screen_layout(
        adsdk::Onscreen::kInterstitial, view.window_w(), view.window_h());
    EXPECT_LE(ad.card.x + ad.card.w, edge + 0.5f) << screen;
    EXPECT_LE(ad.close.x + ad.close.w, edge + 0.5f) << screen;
  }
}

TEST_F(InspectorWindow, F1HidesAndShowsThePanelAndTheGameTakesTheWindowBack) {
  stage("menu");
  render::Frontend& f = session_->front();
  const int panel = render::Inspector::width_for(1280);
  EXPECT_EQ(session_->shoot(1).width, 1280 + panel);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F1;
  f.handle_event(e);
  EXPECT_FALSE(f.inspector_open());
  EXPECT_EQ(session_->shoot(1).width, 1280);
  EXPECT_EQ(f.game_width(), 1280);
  f.handle_event(e);
  EXPECT_TRUE(f.inspector_open());
  EXPECT_EQ(session_->shoot(1).width, 1280 + panel);
  EXPECT_EQ(f.game_width(), 1280);
}

TEST_F(InspectorWindow, TheLogTailKeepsTheNewestLinesAndTheirLevel) {
  stage("boot");
  render::Inspector& in = session_->front().inspector();
  for (int i = 0; i < 500; ++i) engine::Log::info("line " + std::to_string(i));
  engine::Log::error("the last one fails");
  const auto tail = in.tail();
  ASSERT_EQ(tail.size(), render::Inspector::kTailLines);
  EXPECT_EQ(tail.back().text, "the last one fails");
  EXPECT_EQ(tail.back().level, engine::LogLevel::kError);
  EXPECT_EQ(tail.front().text, "line " + std::to_string(501 - render::Inspector::kTailLines));
  // Without the program's interpreter behind it, a fault is refused, and says so.
  EXPECT_FALSE(in.run({"net", "offline"}));
  EXPECT_FALSE(in.last_error().empty());
}

}  // namespace
