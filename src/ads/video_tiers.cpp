/*
 * Holds the video slot's three tier rows as a compile-time constant and hands them out by
 * reference, valid for the whole run.
 */
#include "ads/video_tiers.h"

namespace {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

// Columns left out keep TierRow's defaults: `unit` and `next_event` stay null.
constexpr TierTable<VideoTier> kVideoTiers = {{
    {
        .tier = Tier::High,
        .ad = &M::videoAd,
        .show = {"GG >> Admob:vad:ShowCall_H_Ecpm", E::ShowVideoAd_H_ECPM},
        // No tier suffix: the system's own line, kept as it is.
        .will_display = {"GG >> Admob:vad:WillDisplay", E::VideoAdWillDisplay_H_ECPM},
    },
    {
        .tier = Tier::Medium,
        .ad = &M::videoAd2,
        .show = {"GG >> Admob:vad:ShowCall_M_Ecpm", E::ShowVideoAd_M_ECPM},
        .will_display = {"GG >> Admob:vad:WillDisplay_M_Ecpm", E::VideoAdWillDisplay_M_ECPM},
    },
    {
        .tier = Tier::Low,
        .ad = &M::videoAd3,
        .show = {"GG >> Admob:vad:ShowCall_L_Ecpm", E::ShowVideoAd_L_ECPM},
        .will_display = {"GG >> Admob:vad:WillDisplay_L_Ecpm", E::VideoAdWillDisplay_L_ECPM},
    },
}};
// row_of() indexes by tier value, so Medium, 1, must stand second.
static_assert(rows_in_tier_order(kVideoTiers));

}  // namespace

const TierTable<VideoTier>& video_table() {
  return kVideoTiers;
}
