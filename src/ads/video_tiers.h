#pragma once
// The video slot's tier table: a second interstitial-type format that nothing loads, so its rows
// hold only the ad and the show's lines (interstitial_video.cpp).
#include "ads/tier_row.h"

using VideoTier = TierRow<adsdk::InterstitialAd, NoOwnColumns>;

const TierTable<VideoTier>& video_table();
