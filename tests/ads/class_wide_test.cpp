// Class-wide fields as the scenario runner sees them: every field a class names reads its start
// value again after that class's restore, whatever a session left in it; the names stay the
// given ones, once each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "ads/constantss.h"
#include "ads_direct/ads_script.h"
#include "engine/reflect.h"
#include "gameplay/level_complete.h"

namespace {

// The class-wide fields one reflect_static names, in its order.
class Fields : public engine::Reflector {
 public:
  void add_field(std::string_view name, engine::FieldAccess access) override {
    names.emplace_back(name);
    access_[std::string(name)] = std::move(access);
  }
  void add_op(std::string_view, engine::OpAccess) override {}

  std::map<std::string, std::string> values() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, a] : access_) out[name] = a.get();
    return out;
  }
  // Writes a value unlike the current one into every field that takes text; the names of those
  // it could not change.
  std::vector<std::string> disturb_all() {
    std::vector<std::string> unchanged;
    for (auto& [name, a] : access_) {
      if (!a.set) continue;
      const std::string before = a.get();
      for (const char* text : {"true", "false", "Loaded", "0", "changed"})
        if (text != before && a.set(text) && a.get() != before) break;
      if (a.get() == before) unchanged.push_back(name);
    }
    return unchanged;
  }

  std::vector<std::string> names;

 private:
  std::map<std::string, engine::FieldAccess> access_;
};

struct ClassCase {
  const char* name;
  void (*reflect)(engine::Reflector&);
  void (*restore)();
  std::vector<const char*> some_names;  // given names scenarios use, as spelled there
};

const ClassCase kClasses[] = {
    {"AdmobAdsManager",
     &AdmobAdsManager::reflect_static,
     &AdmobAdsManager::restore_statics,
     {"mediumECPM", "Interstitial_High", "SmallBanner_LowEcpm", "smallAdaptiveBanner_High_Ecpm",
      "SmallsmartBannermediumEcpm", "appOpen_Low", "isMediumBannerLoaded", "iAdStatus",
      "aoAdStatus"}},
    {"Constantss",
     &Constantss::reflect_static,
     &Constantss::restore_statics,
     {"adsRemoteConfigStatus", "isGamePaused", "isAdPlaying", "showInterstitial"}},
    {"Level_complete",
     &Level_complete::reflect_static,
     &Level_complete::restore_statics,
     {"isnextclick"}},
};

TEST(ClassWideFields, RestoreBringsBackEveryNamedFieldAfterASessionChangedThemAll) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    c.restore();
    Fields fields;
    c.reflect(fields);
    const auto fresh = fields.values();
    // Every field that takes text is changed; a field the restore forgot would keep its change.
    EXPECT_EQ(fields.disturb_all(), std::vector<std::string>{});
    EXPECT_NE(fields.values(), fresh);
    c.restore();
    EXPECT_EQ(fields.values(), fresh);
  }
}

TEST(ClassWideFields, EachClassNamesItsGivenFieldsOnce) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    Fields fields;
    c.reflect(fields);
    const std::set<std::string> unique(fields.names.begin(), fields.names.end());
    EXPECT_EQ(unique.size(), fields.names.size());
    for (const char* name : c.some_names) EXPECT_TRUE(unique.count(name)) << name;
  }
}

TEST(ClassWideFields, TheManagersRestoreEmptiesItsEventsAndDropsItsCallbackAndSingletons) {
  using M = AdmobAdsManager;
  M::restore_statics();
  Fields fields;
  M::reflect_static(fields);
  M::mediumECPM.add(nullptr, 1, [] {});
  M::appOpenLowECPM.add(nullptr, 2, [] {});
  M::appOpenLowECPM.add(nullptr, 3, [] {});
  M::NotifyReward = [] {};
  M manager;
  M::instance = &manager;
  EXPECT_EQ(fields.values().at("appOpenLowECPM"), "2");

  M::restore_statics();
  EXPECT_EQ(M::mediumECPM.size(), 0u);
  EXPECT_EQ(M::appOpenLowECPM.size(), 0u);
  EXPECT_EQ(fields.values().at("appOpenLowECPM"), "0");
  EXPECT_FALSE(M::NotifyReward);
  EXPECT_EQ(M::instance, nullptr);
  // The tier flags of a fresh process: each format on its High tier alone.
  for (TierFlags f :
       {M::interstitial_tiers(), M::video_tiers(), M::small_banner_tiers(),
        M::adaptive_banner_tiers(), M::smart_banner_tiers(), M::medium_banner_tiers(),
        M::rewarded_video_tiers(), M::rewarded_interstitial_tiers(), M::app_open_tiers()})
    EXPECT_TRUE(f.is(Tier::High) && !f.is(Tier::Medium) && !f.is(Tier::Low));
}

TEST(ClassWideFields, TheDirectControllersRestoreDropsItsSingleton) {
  AdsScript script;
  AdsScript::instance = &script;
  AdsScript::restore_statics();
  EXPECT_EQ(AdsScript::instance, nullptr);
}

}  // namespace
