// The game-facing hooks: each forwards to one contract operation of the singleton, whatever
// object it is called on; RemoveAllAds alone acts on its own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "adsdk/ad_position.h"

namespace {

using M = AdmobAdsManager;

// Records the contract operations that reach it, with its own name.
class Probe : public M {
 public:
  // Keeps a reference to the caller's list, which must outlive the probe. Sharing one list between
  // probes keeps their calls in the order they happened.
  Probe(std::string name, std::vector<std::string>& calls)
      : name_(std::move(name)), calls_(calls) {}
  void ShowInterstitial() override { note("ShowInterstitial"); }
  void ShowMediumBanner(adsdk::AdPosition p) override {
    note("ShowMediumBanner " + std::string(adsdk::to_string(p)));
  }
  void HideMediumBannerEvent() override { note("HideMediumBannerEvent"); }
  void ShowSmallAdaptiveBanner(adsdk::AdPosition p) override {
    note("ShowSmallAdaptiveBanner " + std::string(adsdk::to_string(p)));
  }
  void HideSmallAdaptiveBannerEvent() override { note("HideSmallAdaptiveBannerEvent"); }
  void HideSmallBannerEvent() override { note("HideSmallBannerEvent"); }
  void ShowSmallBanner(adsdk::AdPosition p) override {
    note("ShowSmallBanner " + std::string(adsdk::to_string(p)));
  }

 private:
  // The prefix tells which object acted: the same operation reads "instance:
  // HideMediumBannerEvent" on the singleton and "other: HideMediumBannerEvent" on the object the
  // hook was called on.
  void note(const std::string& what) { calls_.push_back(name_ + ": " + what); }
  std::string name_;
  std::vector<std::string>& calls_;
};

// The hooks share one signature, no arguments and no result, so a single member pointer type can
// hold them all.
struct HookCase {
  const char* hook;
  void (M::*op)();
  std::vector<std::string> calls;  // called on the non-singleton object
};

// The left and right hide hooks expect the same entry, as the hide operation takes no position.
// Only the RemoveAllAds row carries the "other" prefix, and it expects two calls in a fixed order,
// medium banner before small.
const std::vector<HookCase> kHooks = {
    {"LevelComplete", &M::LevelComplete, {"instance: ShowInterstitial"}},
    {"LevelFail", &M::LevelFail, {"instance: ShowInterstitial"}},
    {"LevelPause", &M::LevelPause, {"instance: ShowInterstitial"}},
    {"LevelPlay", &M::LevelPlay, {"instance: ShowInterstitial"}},
    {"ShowBottomRightLargeBanner",
     &M::ShowBottomRightLargeBanner,
     {"instance: ShowMediumBanner " +
      std::string(adsdk::to_string(adsdk::AdPosition::kBottomRight))}},
    {"HideBottomRightLargeBanner",
     &M::HideBottomRightLargeBanner,
     {"instance: HideMediumBannerEvent"}},
    {"ShowBottomLeftLargeBanner",
     &M::ShowBottomLeftLargeBanner,
     {"instance: ShowMediumBanner " +
      std::string(adsdk::to_string(adsdk::AdPosition::kBottomLeft))}},
    {"HideBottomLeftLargeBanner",
     &M::HideBottomLeftLargeBanner,
     {"instance: HideMediumBannerEvent"}},
    {"ShowTopAdaptiveBanner",
     &M::ShowTopAdaptiveBanner,
     {"instance: ShowSmallAdaptiveBanner " +
      std::string(adsdk::to_string(adsdk::AdPosition::kTop))}},
    {"HideTopAdaptiveBanner",
     &M::HideTopAdaptiveBanner,
     {"instance: HideSmallAdaptiveBannerEvent"}},
    {"RemoveAllAds",
     &M::RemoveAllAds,
     {"other: HideMediumBannerEvent", "other: HideSmallBannerEvent"}},
};

class Hooks : public ::testing::Test {
 protected:
  // Clears the class-wide state that an earlier test may have left, `instance` included; each test
  // then sets `instance` for every row.
  void SetUp() override { M::restore_statics(); }
  void TearDown() override { M::restore_statics(); }
  // Declared ahead of the probes because both bind to it: members are built in declaration order
  // and destroyed in reverse, so the list outlives them.
  std::vector<std::string> calls_;
  Probe singleton_{"instance", calls_};
  Probe other_{"other", calls_};
};

// Calling the hook on `other_` while `singleton_` is registered separates the two targets; with
// one object for both, a hook acting on itself would look the same as one that forwards.
TEST_F(Hooks, EachForwardsOnceToTheSingletonExceptRemoveAllAds) {
  for (const HookCase& c : kHooks) {
    SCOPED_TRACE(c.hook);
    calls_.clear();
    M::instance = &singleton_;
    (other_.*c.op)();
    // Compares the whole list, so an extra call, a missing one, a different order or the wrong
    // object fails the row.
    EXPECT_EQ(calls_, c.calls);
  }
}

TEST_F(Hooks, WithoutASingletonOnlyRemoveAllAdsActs) {
  for (const HookCase& c : kHooks) {
    SCOPED_TRACE(c.hook);
    calls_.clear();
    // Only the registration is gone: both probes still exist and write to the same list, so a call
    // reaching either of them would show.
    M::instance = nullptr;
    (other_.*c.op)();
    // RemoveAllAds acts on the object it is called on, so its expected calls are the same as with
    // a singleton.
    if (c.op == &M::RemoveAllAds) {
      EXPECT_EQ(calls_, c.calls);
    } else {
      // Empty means the hook neither forwarded nor fell back to its own object when `instance` was
      // null.
      EXPECT_TRUE(calls_.empty());
    }
  }
}

}  // namespace
