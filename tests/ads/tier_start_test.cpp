// The wake step: the starting tier of every format for each of the 64 combinations of the six
// settings, and the ad unit record in use with test ads on and off.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ads/admob_ads_manager.h"
#include "adsdk/fake_host.h"
#include "support/test_engine.h"

namespace {

using M = AdmobAdsManager;

// What the two settings of a group give, typed out: One wins over Two.
struct Pair {
  bool one, two;
  const char* tier;
};
constexpr Pair kPairs[] = {
    {false, false, "High"},
    {false, true, "Medium"},
    {true, false, "Low"},
    {true, true, "Low"},
};

const char* expected_tier(bool one, bool two) {
  for (const Pair& p : kPairs)
    if (p.one == one && p.two == two) return p.tier;
  return "?";
}

// The tier that the three flags name, or "invalid" unless exactly one is true.
std::string tier_of(bool h, bool m, bool l) {
  if (h + m + l != 1) return "invalid";
  return h ? "High" : m ? "Medium" : "Low";
}

enum class Group { kInterstitial, kFullScreen, kBanner, kNone };

struct Format {
  const char* name;
  Group group;
  bool *h, *m, *l;
};

const std::array<Format, 9> kFormats = {{
    {"interstitial", Group::kInterstitial, &M::Interstitial_High, &M::Interstitial_Medium,
     &M::Interstitial_Low},
    {"app-open", Group::kFullScreen, &M::appOpen_High, &M::appOpen_Medium, &M::appOpen_Low},
    {"rewarded interstitial", Group::kFullScreen, &M::RewardInterstitial_High_ECPM,
     &M::RewardInterstitial_Medium_Ecpm, &M::RewardInterstitial_Low_Ecpm},
    {"rewarded video", Group::kFullScreen, &M::RewardVideo_High_ECPM, &M::RewardVideo_Medium_Ecpm,
     &M::RewardVideo_Low_Ecpm},
    {"small adaptive banner", Group::kBanner, &M::smallAdaptiveBanner_High_Ecpm,
     &M::SmallAdaptiveBanner_Medium_Ecpm, &M::SmallAdaptiveBanner_Low_Ecpm},
    {"medium banner", Group::kBanner, &M::MediumBanner_High_Ecpm, &M::MediumBanner_Medium_Ecpm,
     &M::MediumBanner_Low_Ecpm},
    {"small banner", Group::kNone, &M::SmallBanner_High_Ecpm, &M::SmallBanner_Medium_Ecpm,
     &M::SmallBanner_LowEcpm},
    {"small smart banner", Group::kNone, &M::SmallSmartBanner_High_Ecpm,
     &M::SmallSmartBanner_Medium_Ecpm, &M::SmallSmartBanner_Low_Ecpm},
    {"video slot", Group::kNone, &M::Video_High_Ecpm, &M::Video_Medium_Ecpm, &M::Video_Low_Ecpm},
}};

class WakeStep : public ::testing::Test {
 protected:
  void SetUp() override { M::restore_statics(); }
  void TearDown() override { M::restore_statics(); }

  // Wakes a manager set up by `configure` in a bare engine; the SDK is never pumped, so the
  // start-up's requests stay unanswered.
  template <class Fn>
  void wake(Fn configure) {
    engine_ = std::make_unique<testing_support::TestEngine>([this, configure](engine::Engine& e) {
      auto& m = e.create_object("ads").add_component<M>();
      m.set_sdk(&sdk_.sim);
      configure(m);
    });
    engine_->load();
    ASSERT_NE(M::instance, nullptr);
  }

  adsdk::testing::Harness sdk_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

TEST_F(WakeStep, EveryCombinationOfTheSixSettings) {
  for (int bits = 0; bits < 64; ++bits) {
    SCOPED_TRACE("settings bits " + std::to_string(bits));
    M::restore_statics();
    const bool one_i = bits & 1, two_i = bits & 2, one_f = bits & 4, two_f = bits & 8,
               one_b = bits & 16, two_b = bits & 32;
    // No flag of a group is true before the wake, so each group's three must be written; the
    // formats of no group hold Medium, which the wake must leave alone.
    for (const Format& f : kFormats) {
      *f.h = false;
      *f.m = f.group == Group::kNone;
      *f.l = false;
    }
    wake([&](M& m) {
      m.OneIds_Interstitial_Setting = one_i;
      m.TwoIds_Interstitial_Setting = two_i;
      m.OneIds_Setting = one_f;
      m.TwoIds_Setting = two_f;
      m.OneIdsBanner_Setting = one_b;
      m.TwoIdsBanner_Setting = two_b;
    });
    for (const Format& f : kFormats) {
      const char* want = f.group == Group::kInterstitial ? expected_tier(one_i, two_i)
                         : f.group == Group::kFullScreen ? expected_tier(one_f, two_f)
                         : f.group == Group::kBanner     ? expected_tier(one_b, two_b)
                                                         : "Medium";
      EXPECT_EQ(tier_of(*f.h, *f.m, *f.l), want) << f.name;
    }
  }
}

TEST_F(WakeStep, TestIdsReplaceTheRecordInUse) {
  wake([](M& m) {
    m.enableTestAds = true;
    m.AndroidAdmob_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = "prod-inter-h";
    m.TestAdmob_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM = "scene-video-h";
  });
  const AdmobId& id = M::instance->ADMOB_ID;
  for (const std::string* inter :
       {&id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
        &id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM})
    EXPECT_EQ(*inter, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(id.ADMOB_BANNER_AD_ID_MEDIUM__ECPM, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(id.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(id.ADMOB_APPOPEN_AD_ID_HIGH_ECPM, "ca-app-pub-3940256099942544/9257395921");
  EXPECT_EQ(id.ADMOB_REWARDED_AD_ID_Low_ECPM, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(id.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
            "ca-app-pub-3940256099942544/5354046379");
  EXPECT_EQ(id.ADMOB_APP_ID, "ca-app-pub-3940256099942544~3347511713");
  // The video fields keep what the scene gave the test record.
  EXPECT_EQ(id.ADMOB_VIDEO_AD_ID_HIGH_ECPM, "scene-video-h");
}

TEST_F(WakeStep, ProductionIdsWithoutTestAds) {
  wake([](M& m) {
    m.enableTestAds = false;
    m.AndroidAdmob_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM = "prod-inter-h";
    m.AndroidAdmob_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM = "prod-inter-m";
    m.AndroidAdmob_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM = "prod-inter-l";
  });
  const AdmobId& id = M::instance->ADMOB_ID;
  EXPECT_EQ(id.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, "prod-inter-h");
  EXPECT_EQ(id.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM, "prod-inter-m");
  EXPECT_EQ(id.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM, "prod-inter-l");
  EXPECT_EQ(id.ADMOB_BANNER_AD_ID_HIGH__ECPM, "");
  // The test record is left untouched.
  EXPECT_EQ(M::instance->TestAdmob_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, "");
}

}  // namespace
