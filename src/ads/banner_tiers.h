#pragma once
// The tier tables of the small, small adaptive and medium banners, and what the three kinds
// differ in. The load, show and hide operations and the four handlers are written once over
// these rows (banners.cpp).
#include <string_view>

#include "ads/tier_row.h"
#include "adsdk/ad_size.h"

enum class BannerKind { kSmall = 0, kAdaptive = 1, kMedium = 2 };

// What a clicked or closed handler does to the kind's tier flags.
enum class BannerMove { kNone, kEnableSelf, kReset };

struct BannerColumns {
  // Lines the small banner writes straight to the engine log before its tier test; empty: none.
  // The loaded line is followed by the response text, the failed one (error level) by the error.
  std::string_view direct_loaded = {};
  std::string_view direct_failed = {};
  std::string_view direct_clicked = {};
  std::string_view direct_closed = {};
  BannerMove on_click = BannerMove::kNone;
  BannerMove on_close = BannerMove::kReset;
};

// The clicked step writes no line when its line is empty.
using BannerTier = TierRow<adsdk::BannerView, BannerColumns>;

struct BannerFormat {
  std::string_view hide_line;   // "GG >> Admob:smallBanner:Hide"
  std::string_view show_error;  // "Small Banner Error: ", then the SDK's message
  TierFlags (*flags)();
  AdLoadingStatus* status;
  AdLoadingStatus failed_status;  // what a load failure writes
  bool& (*loaded)(AdmobAdsManager&);
  bool AdmobAdsManager::*latch;  // set by a Low failure; nullptr: the kind has none
  bool load_needs_sdk;           // the load tests isAdmobInitialized
  AdmobAdsManager::Operation op;
  void (AdmobAdsManager::*load)();
  Tier (*reset_tier)(const AdmobAdsManager&);
  adsdk::AdSize (*size)(const adsdk::Simulator&);
  adsdk::AdPosition created_at;
  std::string_view missing_low_line;  // show on Low without a view; empty: no line
  bool remembers_placement;           // the medium banner's bottom-corner memory
  bool hide_line_per_view;            // one Hide line per hidden view, else one line in all
  TierTable<BannerTier> tiers;
};

const BannerFormat& banner_format(BannerKind k);

// The smart banner: views by tier that nothing creates, so only its hide reads them.
using SmartBannerTier = TierRow<adsdk::BannerView, NoOwnColumns>;

const TierTable<SmartBannerTier>& smart_banner_table();
