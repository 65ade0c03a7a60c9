#include "ads/game_ads.h"

#include "ads/admob_ads_manager.h"

namespace game_ads {
namespace {

// The manager's singleton is read at each call: it comes and goes with the boot scene.
class ToManager final : public GameAds {
 public:
  void show_small_banner() override {
    if (AdmobAdsManager* m = AdmobAdsManager::instance)
      m->ShowSmallBanner(adsdk::AdPosition::kTopRight);
  }
  void show_large_banner() override {
    if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowBottomRightLargeBanner();
  }
  void hide_large_banner() override {
    if (AdmobAdsManager* m = AdmobAdsManager::instance) m->HideBottomRightLargeBanner();
  }
  void show_interstitial() override {
    if (AdmobAdsManager* m = AdmobAdsManager::instance) m->ShowInterstitial();
  }
  void level_pause() override {
    if (AdmobAdsManager* m = AdmobAdsManager::instance) m->LevelPause();
  }
  bool show_app_open() override {
    AdmobAdsManager* m = AdmobAdsManager::instance;
    if (m) m->ShowAppOpenAd();
    return m != nullptr;
  }
};

ToManager g_to_manager;
// Only a test's Replacement sets it; the program never does.
GameAds* g_replacement = nullptr;

}  // namespace

GameAds& current() {
  return g_replacement ? *g_replacement : g_to_manager;
}

Replacement::Replacement(GameAds& ads) : previous_(g_replacement) {
  g_replacement = &ads;
}
Replacement::~Replacement() {
  g_replacement = previous_;
}

}  // namespace game_ads
