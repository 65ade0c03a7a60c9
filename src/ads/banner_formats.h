#pragma once
// The banner operations and handlers, written once over the kinds' tier tables (banner_tiers.h).
#include <memory>

#include "ads/admob_ads_manager.h"
#include "ads/banner_tiers.h"

struct AdmobAdsManager::BannerFormats {
  static void load(AdmobAdsManager& m, BannerKind k);
  static void show(AdmobAdsManager& m, BannerKind k, adsdk::AdPosition position);
  static void hide(AdmobAdsManager& m, BannerKind k);
  // Hides every view of the kind that exists, writing nothing.
  static void hide_views(AdmobAdsManager& m, BannerKind k);
  // Attaches the tier's four handlers to the view in its slot.
  static void bind(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row);
  static void bind(AdmobAdsManager& m, BannerKind k, Tier t) {
    bind(m, banner_format(k), row_of(banner_format(k).tiers, t));
  }

 private:
  static void on_loaded(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row,
                        const adsdk::BannerView* view);
  static void on_failed(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row,
                        const adsdk::LoadAdError& error);
  static void on_clicked(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row);
  static void on_closed(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row);
  static void apply(AdmobAdsManager& m, const BannerFormat& kind, const BannerTier& row,
                    BannerMove move);
  static void show_tier(AdmobAdsManager& m, const BannerFormat& kind, adsdk::AdPosition position);
};
