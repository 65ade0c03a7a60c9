// Every tier of every format writes its own lines, exactly: a load that fills, the show, the ad's
// callbacks and its close, and a load that finds no fill. The lines are typed out here, apart
// from the tier tables, so a table edit that changes one of the system's texts fails here.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ads/manager_sdk_fixture.h"

namespace {

using M = AdmobAdsManager;
using adsdk::AdPosition;
using Lines = std::vector<std::string>;
using TierLines = ads_test::ManagerWithSdk;

// Gives the name used in failure traces. Whatever is neither High nor Medium comes out as "Low",
// so a tier added to the enum would be traced under that name until it gets its own branch here.
const char* tier_name(Tier t) {
  return t == Tier::High ? "High" : t == Tier::Medium ? "Medium" : "Low";
}

// Sets the order in which the tests visit the tiers. It does not pick the expected lines: those
// are found by the tier's numeric value, so High, Medium and Low have to be 0, 1 and 2 for the
// tables below to line up.
constexpr std::array<Tier, 3> kTiers = {Tier::High, Tier::Medium, Tier::Low};

// What one tier writes: a whole cycle with fill, then a load without fill.
struct TierCase {
  // Both lists hold the exact lines in the order written, and the tests compare whole vectors, so
  // a missing, extra, reordered or respelled line fails. The tables name the fields with
  // designated initializers, which C++ requires in declaration order: filled first, then no_fill.
  Lines filled, no_fill;
};

// Unit ids of the full-screen formats, by tier.
constexpr const char* kInterUnits[] = {"inter-h", "inter-m", "inter-l"};
// Index 0 is High, 1 Medium and 2 Low. The array is used twice, to give the manager its unit ids
// and to tell the simulator which units have no fill, so both sides use the same strings.
constexpr const char* kRewardUnits[] = {"reward-h", "reward-m", "reward-l"};
// Same layout as the arrays above. The ids differ from the other formats' ids, so a fill setting
// made for one format's units does not name another format's.
constexpr const char* kRewardInterUnits[] = {"rinter-h", "rinter-m", "rinter-l"};

// Gives the interstitial, rewarded video and rewarded interstitial a separate id for each tier.
// The app open and banner ids are not set here; their tests take the unit names from the shared
// fixture's kAppOpenUnits, kBannerUnits and kMediumUnits.
void set_full_screen_units(M& m) {
  // Has to be a reference: the assignments below must reach the manager's own ids, and a copy
  // would be dropped on return.
  AdmobId& id = m.AndroidAdmob_ID;
  // From here on, index 0 goes to the High field, 1 to Medium and 2 to Low, for each of the three
  // formats. Swapping two entries would request one tier under another tier's unit id.
  id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = kInterUnits[0];
  id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM = kInterUnits[1];
  id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = kInterUnits[2];
  // The rewarded fields spell the tier as High, Medium and Low, where the interstitial fields
  // above use capitals. They are separate members, so the spelling matters when a line is copied.
  id.ADMOB_REWARDED_AD_ID_High_ECPM = kRewardUnits[0];
  id.ADMOB_REWARDED_AD_ID_Medium_ECPM = kRewardUnits[1];
  id.ADMOB_REWARDED_AD_ID_Low_ECPM = kRewardUnits[2];
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM = kRewardInterUnits[0];
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM = kRewardInterUnits[1];
  id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM = kRewardInterUnits[2];
}

// Each tier of each test goes through the same steps: start_at gives a fresh manager at the wanted
// tier with an empty record of lines, the test drives loads and shows, and new_lines returns what
// was written since. Full-screen formats share use_full_screen_ad for the user's part.
class TierLinesTest : public TierLines {
 protected:
  // A fresh manager whose every group starts at `t` (the small banner at High), with `flags` at
  // `t` and nothing written yet. A reset then goes back to `t`.
  M& start_at(TierFlags (*flags)(), Tier t) {
    // Drops what the previous tier or phase left behind. The tables expect "ResponseId: sim-1" for
    // High, Medium and Low alike, so the response numbering must begin again for each start;
    // without a restart the second tier's first load could not match.
    restart();
    // Assigned before boot() so the settings are there when the manager starts. The tier is
    // captured by value because configure_ is a fixture member that outlives this call; a
    // reference to the parameter would dangle if the function ran later.
    configure_ = [t](M& m) {
      m.enableTestAds = false;
      set_full_screen_units(m);
      // The comparison binds tighter than the assignments, so its result goes to all three
      // settings. With Low the OneIds settings are true and the TwoIds settings false; with Medium
      // it is the reverse; with High all six are false. This is why the interstitial's Low case
      // requests Low again after its close rather than High.
      m.OneIds_Setting = m.OneIds_Interstitial_Setting = m.OneIdsBanner_Setting = t == Tier::Low;
      m.TwoIds_Setting = m.TwoIds_Interstitial_Setting = m.TwoIdsBanner_Setting = t == Tier::Medium;
    };
    // This reference belongs to the current start only. The tests take a new one, n, from their
    // second start_at instead of reusing m, since restart() comes first in each call.
    M& m = boot();
    // Needed for the small banner, which the settings above leave at High; for the other groups it
    // selects the tier they already start at. flags() returns a TierFlags by value, so enable() on
    // that temporary has to act on the manager's state and not on a private copy.
    flags().enable(t);
    // The result is dropped on purpose. The call takes away the lines written while booting, so
    // the test's next new_lines() holds only what its own steps caused.
    new_lines();
    return m;
  }
  // The user on the full-screen ad on screen: impression, click, the reward if `rewarded`, close.
  void use_full_screen_ad(bool rewarded = false) {
    // The show has only been requested when this is called. Settling first lets the ad come on
    // screen, since the user events below are expected to return true and need an ad to act on.
    sdk_->settle();
    // The order of impression, click, reward and close is part of what is tested, because the
    // expected lists are ordered. For the High interstitial the opened and displayed lines come
    // first, then "was clicked", then the closed lines.
    EXPECT_TRUE(sdk_->sim.user_impression());
    // The interstitial and app open tables have a line for the click. The two rewarded formats get
    // the same click but their tables have no line for it, so there it checks that a click writes
    // nothing.
    EXPECT_TRUE(sdk_->sim.user_click());
    // Only the two rewarded tests pass true. Interstitial and app open ads leave the default,
    // since they carry no reward to grant.
    if (rewarded) {
      EXPECT_TRUE(sdk_->sim.user_reward());
    }
    // Comes last because it ends the show: the closing lines, and for the interstitial the next
    // load's request, follow from it.
    EXPECT_TRUE(sdk_->sim.user_close());
    // The callers read new_lines() straight after this method returns, so the work started by the
    // close has to be finished here. Otherwise the tail of the filled list, such as the
    // interstitial's closed lines, could be absent.
    sdk_->settle();
  }
};

// Covers the interstitial's full cycle, including the reload after the close: each filled list
// ends with a request for the tier it began with. That last request has no answer in the list,
// because the lines are read before any time is run for it.
TEST_F(TierLinesTest, Interstitial) {
  // A no-fill list ends with the request to the next tier down: High's ends in a Medium request,
  // Medium's in a Low one. Low's stops at its own NoInventory lines, as no tier is left to try.
  // Wording differs between tiers too: "WillDisplay" has a tier suffix for Medium but none for
  // High or Low.
  const TierCase cases[] = {
      // High
      {
          .filled =
              {
                  "GG >> Admob:iad:LoadRequest_H_Ecpm",
                  "Admob_iAd_Request_H_Ecpm",
                  "Interstitial_High ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:iad:Loaded_H_Ecpm",
                  "Admob_iAd_Loaded_H_Ecpm",
                  "GG >> Admob:iad:ShowCall_H_Ecpm",
                  "Admob_iAd_ShowCall_H_Ecpm",
                  "GG >> Admob:iad:WillDisplay",
                  "H_Interstitial ad full screen content opened.",
                  "Admob_iAd_Displayed_H_Ecpm",
                  "GG >> Admob:iad:Displayed_H_Ecpm",
                  "H_Interstitial ad was clicked.",
                  "Admob_iAd_Closed_H_Ecpm",
                  "GG >> Admob:iad:Closed_H_Ecpm",
                  "GG >> Admob:iad:LoadRequest_H_Ecpm",
                  "Admob_iAd_Request_H_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:iad:LoadRequest_H_Ecpm",
                  "Admob_iAd_Request_H_Ecpm",
                  "Interstitial_High ad failed to load an ad with error : Code: 3, Message: No "
                  "fill.",
                  "GG >> Admob:iad:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_iAd_NoInventory_H_Ecpm",
                  "GG >> Admob:iad:LoadRequest_M_Ecpm",
                  "Admob_iAd_Request_M_Ecpm",
              },
      },
      // Medium
      {
          .filled =
              {
                  "GG >> Admob:iad:LoadRequest_M_Ecpm",
                  "Admob_iAd_Request_M_Ecpm",
                  "Interstitial_Medium ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:iad:Loaded_M_Ecpm",
                  "Admob_iAd_Loaded_M_Ecpm",
                  "GG >> Admob:iad:ShowCall_M_Ecmp",
                  "Admob_iAd_ShowCall_M_Ecpm",
                  "GG >> Admob:iad:WillDisplay_M_Ecpm",
                  "M_Interstitial ad full screen content opened.",
                  "Admob_iAd_Displayed_M_Ecpm",
                  "GG >> Admob:iad:Displayed_M_Ecpm",
                  "M_Interstitial ad was clicked.",
                  "Admob_iAd_Closed_M_Ecpm",
                  "GG >> Admob:iad:Closed_M_Ecpm",
                  "GG >> Admob:iad:LoadRequest_M_Ecpm",
                  "Admob_iAd_Request_M_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:iad:LoadRequest_M_Ecpm",
                  "Admob_iAd_Request_M_Ecpm",
                  "Interstitial_Medium ad failed to load an ad with error : Code: 3, Message: No "
                  "fill.",
                  "GG >> Admob:iad:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_iAd_NoInventory_M_Ecpm",
                  "GG >> Admob:iad:LoadRequest_L_Ecpm",
                  "Admob_iAd_Request_L_Ecpm",
              },
      },
      // Low
      {
          .filled =
              {
                  "GG >> Admob:iad:LoadRequest_L_Ecpm",
                  "Admob_iAd_Request_L_Ecpm",
                  "Interstitial_Low ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:iad:Loaded_L_Ecpm",
                  "Admob_iAd_Loaded_L_Ecpm",
                  "GG >> Admob:iad:ShowCall_L_Ecmp",
                  "Admob_iAd_ShowCall_L_Ecpm",
                  "GG >> Admob:iad:WillDisplay",
                  "L_Interstitial ad full screen content opened.",
                  "Admob_iAd_Displayed_L_Ecpm",
                  "GG >> Admob:iad:Displayed_L_Ecpm",
                  "L_Interstitial ad was clicked.",
                  "Admob_iAd_Closed_L_Ecpm",
                  "GG >> Admob:iad:Closed_L_Ecpm",
                  "GG >> Admob:iad:LoadRequest_L_Ecpm",
                  "Admob_iAd_Request_L_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:iad:LoadRequest_L_Ecpm",
                  "Admob_iAd_Request_L_Ecpm",
                  "Interstitial_Low ad failed to load an ad with error : Code: 3, Message: No "
                  "fill.",
                  "GG >> Admob:iad:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_iAd_NoInventory_L_Ecpm",
              },
      },
  };
  for (Tier t : kTiers) {
    SCOPED_TRACE(tier_name(t));
    // The tier's numeric value picks the entry, so the High, Medium and Low blocks must stay in
    // that order. Tier::Medium, value 1, reads the second block.
    const TierCase& c = cases[static_cast<int>(t)];
    M& m = start_at(&M::interstitial_tiers, t);
    m.LoadInterstitial();
    // Long enough for one load to be answered, and the show below needs that answer: the table has
    // the Loaded lines ahead of the ShowCall lines.
    sdk_->run_for(0.6);
    m.ShowInterstitial();
    use_full_screen_ad();
    // Takes everything since start_at in a single comparison, so lines written by the load, the
    // show and the user events are checked for order against each other as well as for text.
    EXPECT_EQ(new_lines(), c.filled);

    // The second phase starts afresh, so the reload left pending by the first phase's close cannot
    // add lines to the no-fill list.
    M& n = start_at(&M::interstitial_tiers, t);
    // Set after start_at, which restarts the fixture, and before the load that should fail. All
    // three units are marked, so the loop need not work out which unit belongs to the tier under
    // test.
    for (const char* unit : kInterUnits) sdk_->sim.set_fill(unit, "N");
    n.LoadInterstitial();
    // The same 0.6 seconds covers the first failure but not the follow-up's. For High, the list
    // shows the Medium request and stops there; a longer run would also record Medium's own
    // no-fill and break the comparison.
    sdk_->run_for(0.6);
    EXPECT_EQ(new_lines(), c.no_fill);
  }
}

// Checks the rewarded video's lines with the reward callback among them. Unlike the interstitial,
// the High and Medium cycles do not end with a new request.
TEST_F(TierLinesTest, RewardedVideo) {
  // The tiers part ways after the reward, so one tier's list cannot serve as a pattern for
  // another. High's close writes Closed lines. Medium's close writes the Displayed lines a second
  // time. Low requests a new ad right after the callback, and its Displayed lines follow at the
  // close.
  const TierCase cases[] = {
      // High
      {
          .filled =
              {
                  "GG >> Admob:rad:LoadRequest_H_Ecpm",
                  "Admob_rAd_Request_H_Ecpm",
                  "RewardVideo_High_ECPM ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:rad:Loaded_H_Ecpm",
                  "Admob_rAd_Loaded_H_Ecpm",
                  "GG >> Admob:rad:ShowCall_H_Ecpm",
                  "Admob_rAd_ShowCall_H_Ecpm",
                  "GG >> Admob:rad:WillDisplay_H_Ecpm",
                  "GG >> Admob:rad:Displayed_H_Ecpm",
                  "Admob_rAd_Displayed_H_Ecpm",
                  "Rewarded Granted",
                  "GG >> give reward to user after watching rAd_H_Ecpm",
                  "reward callback",
                  "Admob_rAd_Reward_H_Ecpm",
                  "GG >> Admob:rad:Closed_H_Ecpm",
                  "Admob_rAd_Closed_H_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:rad:LoadRequest_H_Ecpm",
                  "Admob_rAd_Request_H_Ecpm",
                  "RewardVideo_High_ECPM ad failed to load an ad with error : Code: 3, Message: No "
                  "fill.",
                  "GG >> Admob:rad:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_rAd_NoInventory_H_Ecpm",
                  "GG >> Admob:rad:LoadRequest_M_Ecpm",
                  "Admob_rAd_Request_M_Ecpm",
              },
      },
      // Medium
      {
          .filled =
              {
                  "GG >> Admob:rad:LoadRequest_M_Ecpm",
                  "Admob_rAd_Request_M_Ecpm",
                  "RewardVideo_Medium_Ecpm ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:rad:Loaded_M_Ecpm",
                  "GG >> Admob:rad:ShowCall_M_Ecpm",
                  "Admob_rAd_ShowCall_M_Ecpm",
                  "GG >> Admob:rad:WillDisplay_M_Ecpm",
                  "GG >> Admob:rad:Displayed_M_Ecpm",
                  "Admob_rAd_Displayed_M_Ecpm",
                  "Rewarded Granted",
                  "GG >> give reward to user after watching rAd_M_Ecpm",
                  "reward callback",
                  "Admob_rAd_Reward_M_Ecpm",
                  "GG >> Admob:rad:Displayed_M_Ecpm",
                  "Admob_rAd_Displayed_M_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:rad:LoadRequest_M_Ecpm",
                  "Admob_rAd_Request_M_Ecpm",
                  "RewardVideo_Medium_Ecpm ad failed to load an ad with error : Code: 3, Message: "
                  "No fill.",
                  "GG >> Admob:rad:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_rAd_NoInventory_M_Ecpm",
                  "GG >> Admob:rad:LoadRequest_L_Ecpm",
                  "Admob_rAd_Request_L_Ecpm",
              },
      },
      // Low
      {
          .filled =
              {
                  "GG >> Admob:rad:LoadRequest_L_Ecpm",
                  "Admob_rAd_Request_L_Ecpm",
                  "RewardVideo_Low_Ecpm ad loaded with response : ResponseId: sim-1, Adapter: "
                  "adsdk.MobileAds",
                  "GG >> Admob:rad:Loaded_L_Ecpm",
                  "GG >> Admob:rad:ShowCall_L_Ecpm",
                  "Admob_rAd_ShowCall_L_Ecpm",
                  "GG >> Admob:rad:WillDisplay_L_Ecpm",
                  "GG >> Admob:rad:Displayed_L_ecpm",
                  "Admob_rAd_Displayed_L_Ecpm",
                  "Rewarded Granted",
                  "GG >> give reward to user after watching rAd_L_Ecpm",
                  "reward callback",
                  "GG >> Admob:rad:LoadRequest_L_Ecpm",
                  "Admob_rAd_Request_L_Ecpm",
                  "GG >> Admob:rad:Displayed_L_ecpm",
                  "Admob_rAd_Displayed_L_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:rad:LoadRequest_L_Ecpm",
                  "Admob_rAd_Request_L_Ecpm",
                  "RewardVideo_Low_Ecpm ad failed to load an ad with error : Code: 3, Message: No "
                  "fill.",
                  "GG >> Admob:rad:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
                  "Admob_rAd_NoInventory_L_Ecpm",
              },
      },
  };
  for (Tier t : kTiers) {
    SCOPED_TRACE(tier_name(t));
    const TierCase& c = cases[static_cast<int>(t)];
    M& m = start_at(&M::rewarded_video_tiers, t);
    m.LoadRewardedVideo();
    sdk_->run_for(0.6);
    // The callback writes a line of its own so that its place in the sequence is tested, not just
    // that it ran. It must fall after "give reward to user" and, for High and Medium, before the
    // Admob_rAd_Reward line.
    m.ShowRewardedVideo([] { engine::Log::info("reward callback"); });
    // Passing true sends the reward between the click and the close. Without it the "Rewarded
    // Granted" line and those that depend on it would be missing from the filled list.
    use_full_screen_ad(true);
    EXPECT_EQ(new_lines(), c.filled);

    M& n = start_at(&M::rewarded_video_tiers, t);
    // Uses the rewarded video's own units; marking another format's ids would leave this load with
    // fill and give the wrong list.
    for (const char* unit : kRewardUnits) sdk_->sim.set_fill(unit, "N");
    n.LoadRewardedVideo();
    sdk_->run_for(0.6);
    // For High this is the failed request plus Medium's two request lines; for Low the list ends
    // at its own NoInventory lines.
    EXPECT_EQ(new_lines(), c.no_fill);
  }
}

// Runs the rewarded video's steps on the rewarded interstitial, a separate group with its own
// flags, units and texts.
TEST_F(TierLinesTest, RewardedInterstitial) {
  // No list here has a line beginning with "Admob_", so adding such an event to this format would
  // fail all three tiers. After the callback each filled list has one more Displayed line, from
  // the close, and no new request follows.
  const TierCase cases[] = {
      // High
      {
          .filled =
              {
                  "GG >> Admob:riad:LoadRequest_H_Ecpm",
                  "RewardInterstitial_High_ECPM ad loaded with response : ResponseId: sim-1, "
                  "Adapter: adsdk.MobileAds",
                  "GG >> Admob:riad:Loaded_H_Ecpm",
                  "GG >> Admob:riad:ShowCall_H_Ecpm",
                  "GG >> Admob:riad:WillDisplay_H_Ecpm",
                  "GG >> Admob:riad:Displayed_H_Ecpm",
                  "RewardInterstitial_High_ECPM Granted",
                  "GG >> give reward to user after watching riAd_H_Ecpm",
                  "reward callback",
                  "GG >> Admob:riad:Displayed_H_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:riad:LoadRequest_H_Ecpm",
                  "RewardInterstitial_High_ECPM ad failed to load an ad with error : Code: 3, "
                  "Message: No fill.",
                  "GG >> Admob:riad:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                  "GG >> Admob:riad:LoadRequest_M_Ecpm",
              },
      },
      // Medium
      {
          .filled =
              {
                  "GG >> Admob:riad:LoadRequest_M_Ecpm",
                  "RewardInterstitial_Medium_Ecpm ad loaded with response : ResponseId: sim-1, "
                  "Adapter: adsdk.MobileAds",
                  "GG >> Admob:riad:Loaded_M_Ecpm",
                  "GG >> Admob:riad:ShowCall_M_Ecpm",
                  "GG >> Admob:riad:WillDisplay_M_Ecpm",
                  "GG >> Admob:riad:Displayed_M_Ecpm",
                  "RewardInterstitial_Medium_Ecpm Granted",
                  "GG >> give reward to user after watching riAd_M_Ecpm",
                  "reward callback",
                  "GG >> Admob:riad:Displayed_M_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:riad:LoadRequest_M_Ecpm",
                  "RewardInterstitial_Medium_Ecpm ad failed to load an ad with error : Code: 3, "
                  "Message: No fill.",
                  "GG >> Admob:riad:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                  "GG >> Admob:riad:LoadRequest_L_Ecpm",
              },
      },
      // Low
      {
          .filled =
              {
                  "GG >> Admob:riad:LoadRequest_L_Ecpm",
                  "RewardInterstitial_Low_Ecpm ad loaded with response : ResponseId: sim-1, "
                  "Adapter: adsdk.MobileAds",
                  "GG >> Admob:riad:Loaded_L_Ecpm",
                  "GG >> Admob:riad:ShowCall_L_Ecpm",
                  "GG >> Admob:riad:WillDisplay_L_Ecpm",
                  "GG >> Admob:riad:Displayed_L_Ecpm",
                  "RewardInterstitial_Low_Ecpm Granted",
                  "GG >> give reward to user after watching riAd_L_Ecpm",
                  "reward callback",
                  "GG >> Admob:riad:Displayed_L_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:riad:LoadRequest_L_Ecpm",
                  "RewardInterstitial_Low_Ecpm ad failed to load an ad with error : Code: 3, "
                  "Message: No fill.",
                  "GG >> Admob:riad:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
              },
      },
  };
  for (Tier t : kTiers) {
    SCOPED_TRACE(tier_name(t));
    const TierCase& c = cases[static_cast<int>(t)];
    M& m = start_at(&M::rewarded_interstitial_tiers, t);
    m.LoadRewardedInterstitial();
    sdk_->run_for(0.6);
    // As in the rewarded video test, the logged line fixes the callback's position: directly after
    // "give reward to user" and before the line written at the close.
    m.ShowRewardedInterstitialAd([] { engine::Log::info("reward callback"); });
    use_full_screen_ad(true);
    EXPECT_EQ(new_lines(), c.filled);

    M& n = start_at(&M::rewarded_interstitial_tiers, t);
    // The follow-up request goes to the next tier's unit in this same array, for example from
    // rinter-h to rinter-m, though its answer falls outside the time run below.
    for (const char* unit : kRewardInterUnits) sdk_->sim.set_fill(unit, "N");
    n.LoadRewardedInterstitial();
    sdk_->run_for(0.6);
    EXPECT_EQ(new_lines(), c.no_fill);
  }
}

// The filled cycle ends with a show that fails to open, after a second load.
TEST_F(TierLinesTest, AppOpen) {
  // Each filled list covers two loads and two shows, the second show failing. High words its
  // callbacks differently from the others: it has "full screen content opened" and no Displayed
  // line, while Medium and Low write "Displayed" and "Closed" texts. High's failure line gives
  // code and message, the other two only the message.
  const TierCase cases[] = {
      // High
      {
          .filled =
              {
                  "GG >> Admob:aoad:LoadRequest_H_Ecpm",
                  "GG >> Admob:aoad:Loaded_H_Ecpm",
                  "GG >> Admob:aoad:ShowCall_H_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_H_Ecpm",
                  "HApp open ad full screen content opened.",
                  "HApp open ad paid 7 EUR.",
                  "HApp open ad recorded an impression.",
                  "HApp open ad was clicked.",
                  "HApp open ad full screen content closed.",
                  "GG >> Admob:aoad:Closed_H_Ecpm",
                  "GG >> Admob:aoad:LoadRequest_H_Ecpm",
                  "GG >> Admob:aoad:Loaded_H_Ecpm",
                  "GG >> Admob:aoad:ShowCall_H_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_H_Ecpm",
                  "HApp open ad failed to open full screen content with error : Code: 0, Message: "
                  "Ad failed to show.",
                  "GG >> Admob:aoad:FailedToShow_H_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:aoad:LoadRequest_H_Ecpm",
                  "Failed to load the appOpen_High. (reason: Code: 3, Message: No fill.)",
                  "GG >> Admob:aoad:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                  "GG >> Admob:aoad:LoadRequest_M_Ecpm",
              },
      },
      // Medium
      {
          .filled =
              {
                  "GG >> Admob:aoad:LoadRequest_M_Ecpm",
                  "GG >> Admob:aoad:Loaded_M_Ecpm",
                  "GG >> Admob:aoad:ShowCall_M_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_M_Ecpm",
                  "Displayed Mapp open ad",
                  "GG >> Admob:aoad:Displayed_M_Ecpm",
                  "MApp open ad paid 7 EUR.",
                  "MApp open ad recorded an impression.",
                  "MApp open ad was clicked.",
                  "Closed Mapp open ad",
                  "GG >> Admob:aoad:Closed_M_Ecpm",
                  "GG >> Admob:aoad:LoadRequest_M_Ecpm",
                  "GG >> Admob:aoad:Loaded_M_Ecpm",
                  "GG >> Admob:aoad:ShowCall_M_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_M_Ecpm",
                  "Failed to present the Mapp ad (reason: Ad failed to show.)",
                  "GG >> Admob:aoad:FailedToShow_M_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:aoad:LoadRequest_M_Ecpm",
                  "Failed to load the appOpen_Medium. (reason: Code: 3, Message: No fill.)",
                  "GG >> Admob:aoad:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                  "GG >> Admob:aoad:LoadRequest_L_Ecpm",
              },
      },
      // Low
      {
          .filled =
              {
                  "GG >> Admob:aoad:LoadRequest_L_Ecpm",
                  "GG >> Admob:aoad:Loaded_L_Ecpm",
                  "GG >> Admob:aoad:ShowCall_L_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_L_Ecpm",
                  "Displayed Lapp open ad",
                  "GG >> Admob:aoad:Displayed_L_Ecpm",
                  "LApp open ad paid 7 EUR.",
                  "LApp open ad recorded an impression.",
                  "LApp open ad was clicked.",
                  "Closed Lapp open ad",
                  "GG >> Admob:aoad:Closed_L_Ecpm",
                  "GG >> Admob:aoad:LoadRequest_L_Ecpm",
                  "GG >> Admob:aoad:Loaded_L_Ecpm",
                  "GG >> Admob:aoad:ShowCall_L_Ecpm",
                  "GG >> Admob:aoad:WillDisplay_L_Ecpm",
                  "Failed to present the Lapp (reason: Ad failed to show.)",
                  "GG >> Admob:aoad:FailedToShow_L_Ecpm",
              },
          .no_fill =
              {
                  "GG >> Admob:aoad:LoadRequest_L_Ecpm",
                  "Failed to load the appOpen_Low. (reason: Code: 3, Message: No fill.)",
                  "GG >> Admob:aoad:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
              },
      },
  };
  for (Tier t : kTiers) {
    SCOPED_TRACE(tier_name(t));
    const TierCase& c = cases[static_cast<int>(t)];
    M& m = start_at(&M::app_open_tiers, t);
    m.LoadAppOpenAd();
    sdk_->run_for(0.6);
    m.ShowAppOpenAd();
    // Lets the ad open before the paid event is sent; the opened or Displayed line stands ahead of
    // the paid line in all three lists.
    sdk_->settle();
    // Sent before the user events, so its line comes before the impression's. The amount is logged
    // as the raw number of micros: 7 with "EUR" gives "paid 7 EUR.", with no conversion to whole
    // units.
    EXPECT_TRUE(sdk_->sim.post_paid(adsdk::AdValue{.value_micros = 7, .currency_code = "EUR"}));
    use_full_screen_ad();
    // Selects the tier again after the first cycle, so that the second load and show write the
    // same tier's lines whatever the close did to the flags.
    M::app_open_tiers().enable(t);
    m.LoadAppOpenAd();
    sdk_->run_for(0.6);
    // Switched on only now, because the first show has to succeed. The load is already done, so
    // the list still gets its second Loaded line and only the show fails.
    sdk_->sim.set_show_fail(true);
    m.ShowAppOpenAd();
    // The failure is reported after the show call returns its own lines: ShowCall and WillDisplay
    // are written first even though the ad never opens, and FailedToShow ends the list.
    sdk_->settle();
    EXPECT_EQ(new_lines(), c.filled);

    M& n = start_at(&M::app_open_tiers, t);
    // The show failure set in the first phase plays no part here, as this phase only loads. A
    // missing fill is reported as NoInventory, not as FailedToShow.
    for (const char* unit : ads_test::kAppOpenUnits) sdk_->sim.set_fill(unit, "N");
    n.LoadAppOpenAd();
    sdk_->run_for(0.6);
    EXPECT_EQ(new_lines(), c.no_fill);
  }
}

// Describes one banner kind to a single test body: which calls to make, which units to leave
// without fill, and what each tier should write. Adding a kind means adding one entry, with no
// change to the loop.
struct BannerOps {
  const char* name;
  // An ordinary function pointer, while load, show and hide are member pointers: the tier
  // accessors are static, so start_at can call this one without a manager object.
  TierFlags (*flags)();
  // The three operations are called on whichever manager is current, with the ->* style syntax of
  // member pointers, so the same entry serves both the filled and the no-fill manager.
  void (M::*load)();
  void (M::*show)(AdPosition);
  void (M::*hide)();
  // Points to the first of at least three ids and carries no length; the loop that marks them
  // without fill reads indexes 0 to 2. The small and adaptive kinds both point to kBannerUnits.
  const char* const* units;
  // Indexed by the tier's value. As std::array wraps a plain array, the initializers need the
  // doubled braces seen in the table; with a single pair the first tier's block would be taken for
  // the whole array.
  std::array<TierCase, 3> cases;
};

// Load, show, hide; then a load that finds no fill. The clicked and closed lines are pinned by
// the banner handler tests.
TEST_F(TierLinesTest, Banners) {
  // In the no-fill lists the show acts on the tier that the failure moved to. For High that is
  // Medium: its request is out, and ShowCall_M and WillDisplay_M follow. After Low fails, the
  // adaptive and medium kinds show Low again, while the small banner's show writes High's ShowCall
  // lines and no WillDisplay.
  const BannerOps kinds[] = {
      {"small",
       &M::small_banner_tiers,
       &M::LoadSmallBanner,
       &M::ShowSmallBanner,
       &M::HideSmallBannerEvent,
       ads_test::kBannerUnits,
       {{
           // High
           {
               .filled =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_H_Ecpm",
                       "Admob_SB_Request_H_Ecpm",
                       "SmallBanner_High_ECPM view loaded an ad with response : ResponseId: sim-1, "
                       "Adapter: adsdk.MobileAds",
                       "GG >> Admob:smallBanner:Loaded_H_Ecpm",
                       "Admob_SB_Loaded_H_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_H_Ecpm",
                       "Admob_SB_ShowCall_H_Ecpm",
                       "GG >> Admob:smallBanner:WillDisplay",
                       "GG >> Admob:smallBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_H_Ecpm",
                       "Admob_SB_Request_H_Ecpm",
                       "GG >> Admob:smallBanner:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_SB_NoInventory_H_Ecpm",
                       "GG >> Admob:smallBanner:LoadRequest_M_Ecpm",
                       "Admob_SB_Request_M_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_M_Ecpm",
                       "Admob_SB_ShowCall_M_Ecpm",
                       "GG >> Admob:smallBanner:WillDisplay_M_Ecpm",
                   },
           },
           // Medium
           {
               .filled =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_M_Ecpm",
                       "Admob_SB_Request_M_Ecpm",
                       "Banner view loaded an ad with response : ResponseId: sim-1, Adapter: "
                       "adsdk.MobileAds",
                       "GG >> Admob:smallBanner:Loaded_M_Ecpm",
                       "Admob_SB_Loaded_M_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_M_Ecpm",
                       "Admob_SB_ShowCall_M_Ecpm",
                       "GG >> Admob:smallBanner:WillDisplay_M_Ecpm",
                       "GG >> Admob:smallBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_M_Ecpm",
                       "Admob_SB_Request_M_Ecpm",
                       "SmallBanner_Medium_Ecpm view failed to load an ad with error : Code: 3, "
                       "Message: No fill.",
                       "GG >> Admob:smallBanner:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_SB_NoInventory_M_Ecpm",
                       "GG >> Admob:smallBanner:LoadRequest_L_Ecpm",
                       "Admob_SB_Request_L_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_L_Ecpm",
                       "Admob_SB_ShowCall_L_Ecpm",
                       "GG >> Admob:smallBanner:WillDisplay_L_Ecpm",
                   },
           },
           // Low
           {
               .filled =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_L_Ecpm",
                       "Admob_SB_Request_L_Ecpm",
                       "GG >> Admob:smallBanner:Loaded_L_Ecpm",
                       "Admob_SB_Loaded_L_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_L_Ecpm",
                       "Admob_SB_ShowCall_L_Ecpm",
                       "GG >> Admob:smallBanner:WillDisplay_L_Ecpm",
                       "GG >> Admob:smallBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallBanner:LoadRequest_L_Ecpm",
                       "Admob_SB_Request_L_Ecpm",
                       "GG >> Admob:smallBanner:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_SB_NoInventory_L_Ecpm",
                       "GG >> Admob:smallBanner:ShowCall_H_Ecpm",
                       "Admob_SB_ShowCall_H_Ecpm",
                   },
           },
       }}},
      {"adaptive",
       &M::adaptive_banner_tiers,
       &M::LoadSmallAdaptiveBanner,
       &M::ShowSmallAdaptiveBanner,
       &M::HideSmallAdaptiveBannerEvent,
       ads_test::kBannerUnits,
       {{
           // High
           {
               .filled =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_H_Ecpm",
                       "Admob_AB_Request_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Loaded_H_Ecpm",
                       "Admob_AB_Loaded_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_H_Ecpm",
                       "Admob_AB_ShowCall_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_H_Ecpm",
                       "Admob_AB_Request_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:NoInventory_H_Ecpm :: Code: 3, Message: No "
                       "fill.",
                       "Admob_AB_NoInventory_H_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_M_Ecpm",
                       "Admob_AB_Request_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_M_Ecpm",
                       "Admob_AB_ShowCall_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_M_Ecpm",
                   },
           },
           // Medium
           {
               .filled =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_M_Ecpm",
                       "Admob_AB_Request_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Loaded_M_Ecpm",
                       "Admob_AB_Loaded_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_M_Ecpm",
                       "Admob_AB_ShowCall_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_M_Ecpm",
                       "Admob_AB_Request_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:NoInventory_M_Ecpm :: Code: 3, Message: No "
                       "fill.",
                       "Admob_AB_NoInventory_M_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm",
                       "Admob_AB_Request_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm",
                       "Admob_AB_ShowCall_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_L_Ecpm",
                   },
           },
           // Low
           {
               .filled =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm",
                       "Admob_AB_Request_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Loaded_L_Ecpm",
                       "Admob_AB_Loaded_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm",
                       "Admob_AB_ShowCall_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm",
                       "Admob_AB_Request_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:NoInventory_L_Ecpm :: Code: 3, Message: No "
                       "fill.",
                       "Admob_AB_NoInventory_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm",
                       "Admob_AB_ShowCall_L_Ecpm",
                       "GG >> Admob:smallAdaptiveBanner:WillDisplay_L_Ecpm",
                   },
           },
       }}},
      {"medium",
       &M::medium_banner_tiers,
       &M::LoadMediumBanner,
       &M::ShowMediumBanner,
       &M::HideMediumBannerEvent,
       ads_test::kMediumUnits,
       {{
           // High
           {
               .filled =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_H_Ecpm",
                       "Admob_MB_Request_H_Ecpm",
                       "GG >> Admob:mediumBanner:Loaded_H_Ecpm",
                       "Admob_MB_Loaded_H_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_H_Ecpm",
                       "Admob_MB_ShowCall_H_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_H_Ecpm",
                       "GG >> Admob:mediumBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_H_Ecpm",
                       "Admob_MB_Request_H_Ecpm",
                       "GG >> Admob:mediumBanner:NoInventory_H_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_MB_NoInventory_H_Ecpm",
                       "GG >> Admob:mediumBanner:LoadRequest_M_Ecpm",
                       "Admob_MB_Request_M_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_M_Ecpm",
                       "Admob_MB_ShowCall_M_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_M_Ecpm",
                   },
           },
           // Medium
           {
               .filled =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_M_Ecpm",
                       "Admob_MB_Request_M_Ecpm",
                       "GG >> Admob:mediumBanner:Loaded_M_Ecpm",
                       "Admob_MB_Loaded_M_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_M_Ecpm",
                       "Admob_MB_ShowCall_M_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_M_Ecpm",
                       "GG >> Admob:mediumBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_M_Ecpm",
                       "Admob_MB_Request_M_Ecpm",
                       "GG >> Admob:mediumBanner:NoInventory_M_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_MB_NoInventory_M_Ecpm",
                       "GG >> Admob:mediumBanner:LoadRequest_L_Ecpm",
                       "Admob_MB_Request_L_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_L_Ecpm",
                       "Admob_MB_ShowCall_L_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_L_Ecpm",
                   },
           },
           // Low
           {
               .filled =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_L_Ecpm",
                       "Admob_MB_Request_L_Ecpm",
                       "GG >> Admob:mediumBanner:Loaded_L_Ecpm",
                       "Admob_MB_Loaded_L_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_L_Ecpm",
                       "Admob_MB_ShowCall_L_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_L_Ecpm",
                       "GG >> Admob:mediumBanner:Hide",
                   },
               .no_fill =
                   {
                       "GG >> Admob:mediumBanner:LoadRequest_L_Ecpm",
                       "Admob_MB_Request_L_Ecpm",
                       "GG >> Admob:mediumBanner:NoInventory_L_Ecpm :: Code: 3, Message: No fill.",
                       "Admob_MB_NoInventory_L_Ecpm",
                       "GG >> Admob:mediumBanner:ShowCall_L_Ecpm",
                       "Admob_MB_ShowCall_L_Ecpm",
                       "GG >> Admob:mediumBanner:WillDisplay_L_Ecpm",
                   },
           },
       }}},
  };
  for (const BannerOps& k : kinds) {
    for (Tier t : kTiers) {
      // Names both kind and tier, as in "small High", because nine combinations share the same two
      // comparisons and a bare list mismatch would not tell which one failed.
      SCOPED_TRACE(std::string(k.name) + " " + tier_name(t));
      const TierCase& c = k.cases[static_cast<int>(t)];
      // The accessor comes from the table entry, so the tier is enabled on the group whose banner
      // is then loaded. For the small kind this is what moves it from High to Medium or Low.
      M& m = start_at(k.flags, t);
      (m.*k.load)();
      // The ad must have loaded before the show, as the Loaded lines stand ahead of ShowCall. Show
      // and hide then run back to back, with no time between them, and the list ends in
      // WillDisplay followed by Hide.
      sdk_->run_for(0.6);
      (m.*k.show)(AdPosition::kBottomLeft);
      (m.*k.hide)();
      // Gives anything still queued by the show or hide the chance to write before the comparison,
      // so an unexpected late line fails here.
      sdk_->settle();
      EXPECT_EQ(new_lines(), c.filled);

      M& n = start_at(k.flags, t);
      // The count is written out because units is a bare pointer. Every tier's unit is marked,
      // which keeps the follow-up request from filling as well.
      for (int i = 0; i < 3; ++i) sdk_->sim.set_fill(k.units[i], "N");
      (n.*k.load)();
      // Lets the first failure arrive and the next tier be requested before the show. Showing
      // earlier would still find the starting tier current and write that tier's lines.
      sdk_->run_for(0.6);
      // A show on Low with no view writes that it has none.
      (n.*k.show)(AdPosition::kBottomLeft);
      sdk_->settle();
      // The show's lines are included here, unlike in the full-screen tests, whose no-fill phase
      // only loads. There is no hide in this phase, so no Hide line is expected.
      EXPECT_EQ(new_lines(), c.no_fill);
    }
  }
}

// Nothing loads the video slot; its show writes the current tier's lines all the same.
TEST_F(TierLinesTest, VideoSlotShow) {
  // Plain line lists instead of TierCase, since there is only a show to check. They are indexed by
  // tier value like the other tables.
  const Lines cases[] = {
      // High
      {
          "GG >> Admob:vad:ShowCall_H_Ecpm",
          "Admob_vAd_ShowCall_H_Ecpm",
      },
      // Medium
      {
          "GG >> Admob:vad:ShowCall_M_Ecpm",
          "Admob_vAd_ShowCall_M_Ecpm",
      },
      // Low
      {
          "GG >> Admob:vad:ShowCall_L_Ecpm",
          "Admob_vAd_ShowCall_L_Ecpm",
      },
  };
  for (Tier t : kTiers) {
    SCOPED_TRACE(tier_name(t));
    // Enabling the tier is the whole setup: with no load before it, the show can take the tier
    // only from these flags.
    M& m = start_at(&M::video_tiers, t);
    m.ShowVideo();
    // Read directly after the call with no time run, so both lines must be written by ShowVideo
    // itself and not by a later callback.
    EXPECT_EQ(new_lines(), cases[static_cast<int>(t)]);
  }
}

// A show on Low before any view exists writes that it has none (the small banner writes
// nothing) and loads.
TEST_F(TierLinesTest, BannerShowOnLowWithoutAView) {
  // A smaller form of BannerOps: no load or hide, and one list, because only Low is tested.
  struct Case {
    const char* name;
    TierFlags (*flags)();
    void (M::*show)(AdPosition);
    Lines lines;
  };
  // Each list starts with the ShowCall pair and ends with the request pair. What stands between
  // differs: nothing for small, "AdNotLoaded_L_Ecpm" for adaptive, and "AdNotLoaded" without a
  // suffix for medium.
  const Case cases[] = {
      {"small",
       &M::small_banner_tiers,
       &M::ShowSmallBanner,
       {"GG >> Admob:smallBanner:ShowCall_L_Ecpm", "Admob_SB_ShowCall_L_Ecpm",
        "GG >> Admob:smallBanner:LoadRequest_L_Ecpm", "Admob_SB_Request_L_Ecpm"}},
      {"adaptive",
       &M::adaptive_banner_tiers,
       &M::ShowSmallAdaptiveBanner,
       {"GG >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm", "Admob_AB_ShowCall_L_Ecpm",
        "GG >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm",
        "GG >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm", "Admob_AB_Request_L_Ecpm"}},
      {"medium",
       &M::medium_banner_tiers,
       &M::ShowMediumBanner,
       {"GG >> Admob:mediumBanner:ShowCall_L_Ecpm", "Admob_MB_ShowCall_L_Ecpm",
        "GG >> Admob:mediumBanner:AdNotLoaded", "GG >> Admob:mediumBanner:LoadRequest_L_Ecpm",
        "Admob_MB_Request_L_Ecpm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test makes no load before the show, which is what leaves Low without a view. A load
    // added here would turn this into the filled case of the Banners test.
    M& m = start_at(c.flags, Tier::Low);
    (m.*c.show)(AdPosition::kBottomRight);
    // No time is run first, so the request has to be made within the show call, and its answer is
    // not yet part of the list.
    EXPECT_EQ(new_lines(), c.lines);
  }
}

}  // namespace
