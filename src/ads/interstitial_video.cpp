#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_helper.h"
#include "ads/not_implemented_error.h"

// The video slot: a second interstitial-type format that nothing loads, so its three ads stay
// empty. Its show still writes the current tier's lines.

namespace {

struct VideoTier {
  std::shared_ptr<adsdk::InterstitialAd> AdmobAdsManager::*ad;
  std::string_view show_line;
  AdmobGAEvents show_event;
  std::string_view will_display_line;
  AdmobGAEvents will_display_event;
};

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// By tier: High, Medium, Low.
const std::array<VideoTier, 3> kVideoTiers = {{
    {&M::videoAd, "GG >> Admob:vad:ShowCall_H_Ecpm", E::ShowVideoAd_H_ECPM,
     "GG >> Admob:vad:WillDisplay", E::VideoAdWillDisplay_H_ECPM},
    {&M::videoAd2, "GG >> Admob:vad:ShowCall_M_Ecpm", E::ShowVideoAd_M_ECPM,
     "GG >> Admob:vad:WillDisplay_M_Ecpm", E::VideoAdWillDisplay_M_ECPM},
    {&M::videoAd3, "GG >> Admob:vad:ShowCall_L_Ecpm", E::ShowVideoAd_L_ECPM,
     "GG >> Admob:vad:WillDisplay_L_Ecpm", E::VideoAdWillDisplay_L_ECPM},
}};

const VideoTier& video_tier(Tier t) {
  return kVideoTiers[static_cast<std::size_t>(t)];
}

}  // namespace

bool AdmobAdsManager::IsVideoAdReady() {
  // Low is taken whatever its flag says.
  const auto& ad = this->*video_tier(video_tiers().current()).ad;
  return ad && ad->can_show();
}

void AdmobAdsManager::ShowVideo() {
  if (AdTypes == AdType::NoAd) return;
  const TierFlags flags = video_tiers();
  if (!flags.any()) return;
  const VideoTier& t = video_tier(flags.current());
  Logging::Log(std::string(t.show_line));
  AdmobGA_Helper::GA_Log(t.show_event);
  const auto& ad = this->*t.ad;
  if (ad && ad->can_show()) {
    Logging::Log(std::string(t.will_display_line));
    AdmobGA_Helper::GA_Log(t.will_display_event);
    ForeGroundedAD = true;
    ad->show();
  }
}

void AdmobAdsManager::LoadVideo() {
  throw NotImplementedError("LoadVideo is not implemented");
}
