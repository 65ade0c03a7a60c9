// Full-screen ads on screen: opening, the app's pause and resume, the user's actions, the one-ad
// layer, single use, and injected show failures. Journals are compared as text.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;
using Journal = std::vector<std::string>;

// Gives each test its own harness with main-thread completions. The host's pause and resume calls
// and the ads' events land in one journal, so a single comparison checks both what happened and in
// which order.
class FullScreenTest : public ::testing::Test {
 protected:
  // Loads an ad of the given class and wires every event into the host's journal.
  template <class Ad>
  std::shared_ptr<Ad> loaded(const std::string& unit, const std::string& tag) {
    auto slot = std::make_shared<std::shared_ptr<Ad>>();  // outlives a late completion
    // The callback owns a share of the slot, so a completion that runs after this function has
    // thrown still writes to live memory.
    Ad::load(h_.sim, unit, {}, [slot](std::shared_ptr<Ad> ad, auto) { *slot = std::move(ad); });
    // Runs whole frames until the request is due, which also drains the main-thread queue: events
    // left over from an earlier ad reach the journal here.
    h_.run_for(h_.sim.latency());
    std::shared_ptr<Ad> got = *slot;
    // Throwing ends the test as a failure; callers go straight on to use the ad.
    if (!got) throw std::runtime_error("no ad after the latency");
    // The handlers refer to the host inside the fixture and copy the tag, because the caller's
    // string may be a temporary.
    auto& host = h_.host;
    got->on_opened = [&host, tag] { host.note(tag + " opened"); };
    got->on_closed = [&host, tag] { host.note(tag + " closed"); };
    got->on_clicked = [&host, tag] { host.note(tag + " clicked"); };
    got->on_impression = [&host, tag] { host.note(tag + " impression"); };
    got->on_failed_to_open = [&host, tag](const AdError& e) {
      host.note(tag + " failed " + e.to_string());
    };
    got->on_paid = [&host, tag](const AdValue& v) {
      host.note(tag + " paid " + std::to_string(v.value_micros) + " " + v.currency_code);
    };
    return got;
  }

  // The tag is captured by copy, since the callback runs from the queue after this function's
  // argument may be gone.
  FullScreenAd::RewardCallback reward_note(const std::string& tag) {
    return [&host = h_.host, tag](const Reward& r) {
      host.note(tag + " reward " + r.type + " " + std::to_string(r.amount));
    };
  }

  Harness h_;
};

TEST_F(FullScreenTest, ShowOpensPausesAndStaysUntilClosed) {
  auto ad = loaded<InterstitialAd>("inter-unit", "i");
  ad->show();
  EXPECT_EQ(h_.host.journal(), (Journal{"pause"}));  // asked at once, for the end of the frame
  EXPECT_FALSE(ad->can_show());
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kInterstitial);
  ASSERT_TRUE(h_.sim.onscreen_ad());
  EXPECT_EQ(h_.sim.onscreen_ad()->unit, "inter-unit");
  // The simulator reports the same object the test holds, not just an ad with the same unit.
  EXPECT_EQ(h_.sim.onscreen_ad()->ad, ad);
  h_.run_for(10);
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kInterstitial);  // no timeout: the user must act
  ASSERT_TRUE(h_.sim.user_impression());
  ASSERT_TRUE(h_.sim.user_click());
  ASSERT_TRUE(h_.sim.post_paid({1500, "USD"}));
  ASSERT_TRUE(h_.sim.user_close());
  // The screen is free as soon as the user closes; the callbacks about it still wait in the queue
  // until settle runs them.
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"pause", "i opened", "i impression", "i clicked",
                                        "i paid 1500 USD", "i closed", "resume"}));
  // With nothing on screen, user actions are refused and report false.
  EXPECT_FALSE(h_.sim.user_close());
  EXPECT_FALSE(h_.sim.user_click());
  EXPECT_FALSE(h_.sim.user_impression());
}

struct CloseOrderCase {
  const char* name;
  CloseOrder order;
  bool pause_on_show;
  Journal journal;
};

// The close order decides only whether "closed" comes before or after "resume". With pausing
// switched off neither host call is made, so both orders give the same journal.
TEST_F(FullScreenTest, CloseOrderAndPauseSettings) {
  const CloseOrderCase cases[] = {
      {"closed-first", CloseOrder::kClosedFirst, true, {"pause", "a opened", "a closed", "resume"}},
      {"resume-first", CloseOrder::kResumeFirst, true, {"pause", "a opened", "resume", "a closed"}},
      {"no pause", CloseOrder::kClosedFirst, false, {"a opened", "a closed"}},
      {"no pause, resume-first", CloseOrder::kResumeFirst, false, {"a opened", "a closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings stay in the simulator from one case to the next, so each case sets the two of
    // them before it loads.
    h_.sim.set_close_order(c.order);
    h_.sim.set_pause_app_on_show(c.pause_on_show);
    auto ad = loaded<AppOpenAd>("ao", "a");
    // Drops the entries of the previous case, whose journal would otherwise be the start of this
    // one.
    h_.host.clear_journal();
    ad->show();
    h_.settle();
    ASSERT_TRUE(h_.sim.user_close());
    h_.settle();
    EXPECT_EQ(h_.host.journal(), c.journal);
  }
}

// All four ads are loaded up front under one unit, so only the class of the ad can decide the name
// on screen. Each is closed before the next show, because a second ad would be refused while one
// is up.
TEST_F(FullScreenTest, EachFormatShowsUnderItsOwnName) {
  auto i = loaded<InterstitialAd>("u", "i");
  auto r = loaded<RewardedAd>("u", "r");
  auto ri = loaded<RewardedInterstitialAd>("u", "ri");
  auto ao = loaded<AppOpenAd>("u", "ao");
  i->show();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kInterstitial);
  h_.sim.user_close();
  r->show(nullptr);
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kRewarded);
  h_.sim.user_close();
  ri->show(nullptr);
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kRewardedInterstitial);
  h_.sim.user_close();
  ao->show();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kAppOpen);
  h_.sim.user_close();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
}

// The reward callback belongs to the call to show, unlike the other events, which are handlers set
// on the ad.
TEST_F(FullScreenTest, RewardsGoToTheCallbackOfTheShow) {
  h_.sim.set_reward({"coins", 25});
  auto r = loaded<RewardedAd>("r", "r");
  r->show(reward_note("r"));
  ASSERT_TRUE(h_.sim.user_reward());
  ASSERT_TRUE(h_.sim.user_reward());  // a duplicate reward is a fault the layer must survive
  h_.sim.user_close();
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"pause", "r opened", "r reward coins 25",
                                        "r reward coins 25", "r closed", "resume"}));
  // The ad is closed, so there is nothing left to reward.
  EXPECT_FALSE(h_.sim.user_reward());

  auto i = loaded<InterstitialAd>("i", "i");
  i->show();
  EXPECT_FALSE(h_.sim.user_reward());  // an interstitial has no reward
}

TEST_F(FullScreenTest, ShowFailIsOneShot) {
  // Both ads are loaded before the fault is armed, so the first show uses it up and the second
  // runs normally.
  auto first = loaded<InterstitialAd>("u", "first");
  auto second = loaded<InterstitialAd>("u", "second");
  h_.sim.set_show_fail(true);
  first->show();
  EXPECT_FALSE(h_.sim.show_fail_armed());
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
  // A failed show spends the ad just as a successful one does.
  EXPECT_FALSE(first->can_show());
  h_.settle();
  // There is no "pause" entry: a show that fails leaves the app running.
  EXPECT_EQ(h_.host.journal(), (Journal{"first failed Code: 0, Message: Ad failed to show."}));
  second->show();
  h_.settle();
  // The journal was not cleared, so the first ad's failure still leads it.
  EXPECT_EQ(h_.host.journal(), (Journal{"first failed Code: 0, Message: Ad failed to show.",
                                        "pause", "second opened"}));
}

TEST_F(FullScreenTest, ShowFailCanBeDisarmed) {
  auto ad = loaded<RewardedAd>("u", "r");
  h_.sim.set_show_fail(true);
  h_.sim.set_show_fail(false);
  ad->show(nullptr);
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kRewarded);
}

// The refused ad gets a failure event of its own, while the one on screen stays there and the app
// is paused just once.
TEST_F(FullScreenTest, OnlyOneFullScreenAdAtATime) {
  auto a = loaded<InterstitialAd>("u", "a");
  auto b = loaded<AppOpenAd>("u", "b");
  a->show();
  b->show();
  h_.settle();
  EXPECT_EQ(h_.host.journal(),
            (Journal{"pause", "a opened",
                     "b failed Code: 3, Message: Another full-screen ad is already showing."}));
  ASSERT_TRUE(h_.sim.onscreen_ad());
  EXPECT_EQ(h_.sim.onscreen_ad()->ad, a);
  EXPECT_FALSE(b->can_show());  // the attempt spent it
}

TEST_F(FullScreenTest, UsedOrDestroyedAdsNeverShow) {
  auto used = loaded<InterstitialAd>("u", "used");
  used->show();
  h_.sim.user_close();
  h_.settle();
  h_.host.clear_journal();
  // Nothing is settled here; this failure is delivered by the frames that run while the next ad
  // loads. That is why it comes first in the journal.
  used->show();

  auto gone = loaded<RewardedInterstitialAd>("u", "gone");
  gone->destroy();
  EXPECT_TRUE(gone->destroyed());
  EXPECT_FALSE(gone->can_show());
  // The journal below has no reward entry for this ad: a show that fails drops its reward callback
  // unused.
  gone->show(reward_note("gone"));
  h_.run_for(1);
  EXPECT_FALSE(gone->can_show());
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
  EXPECT_EQ(h_.host.journal(),
            (Journal{"used failed Code: 1, Message: The ad has already been shown.",
                     "gone failed Code: 2, Message: The ad is not ready."}));
}

// Destroying the ad neither takes it off the screen nor silences its handlers. The app was paused
// for it, and the resume comes only with the user's close.
TEST_F(FullScreenTest, DestroyWhileOnScreenLeavesItThereUntilClosed) {
  auto ad = loaded<InterstitialAd>("u", "i");
  ad->show();
  ad->destroy();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kInterstitial);
  ASSERT_TRUE(h_.sim.user_close());
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"pause", "i opened", "i closed", "resume"}));
}

TEST_F(FullScreenTest, CallbacksAreDeliveredThroughTheMainThreadQueueOnly) {
  auto ad = loaded<InterstitialAd>("u", "i");
  ad->show();
  h_.sim.user_impression();
  h_.sim.user_close();
  EXPECT_EQ(h_.host.journal(), (Journal{"pause"}));  // nothing ran inside the SDK calls
  // These are opened, impression, closed and resume. Only the pause was called directly, so it
  // alone is in the journal already.
  EXPECT_EQ(h_.host.queued(), 4u);
}

TEST_F(FullScreenTest, AHandlerMayReplaceItselfWhileItRuns) {
  auto ad = loaded<InterstitialAd>("u", "i");
  int calls = 0;
  // Clearing on_closed destroys the stored function while its body is still running, and the body
  // then uses its capture once more to drop the test's reference. This holds only if the SDK calls
  // a copy and keeps the ad alive until the handler returns. The new handler replaces the journal
  // one, hence the counter.
  ad->on_closed = [&] {
    ++calls;
    ad->on_closed = nullptr;  // the manager's close handler destroys and forgets its ad
    ad.reset();
  };
  ad->show();
  h_.sim.user_close();
  h_.settle();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace adsdk
