#pragma once
// The interstitial's tier table. Every handler of its waterfall is written once over these rows
// (interstitial.cpp).
#include <string_view>

#include "ads/tier_row.h"

// Whether a step's bookkeeping waits for its tier to be the current one.
enum class TierGuard { kWhenCurrent, kAlways };
// Where the flags go after the close of the current tier's ad.
enum class CloseTo { kThisTier, kStartingTier };

struct InterstitialColumns {
  // Written on every click and open, whatever the flags say.
  std::string_view clicked_line = {};
  std::string_view opened_line = {};
  TierGuard impression_logs = TierGuard::kWhenCurrent;  // the Low impression logs always
  CloseTo close_to = CloseTo::kStartingTier;
  TierGuard close_loads = TierGuard::kWhenCurrent;  // the Medium and Low closes always load
};

using InterstitialTier = TierRow<adsdk::InterstitialAd, InterstitialColumns>;

const TierTable<InterstitialTier>& interstitial_table();
