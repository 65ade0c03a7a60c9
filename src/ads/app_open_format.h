#pragma once
// The app-open load, load results, show and ad handlers, written once over the tier table
// (app_open_tiers.h).
#include <memory>
#include <optional>
#include <string>

#include "ads/admob_ads_manager.h"
#include "ads/app_open_tiers.h"

struct AdmobAdsManager::AppOpenFormat {
  static void request(AdmobAdsManager& m, const AppOpenTier& row);
  static void on_load_result(AdmobAdsManager& m, const AppOpenTier& row,
                             std::shared_ptr<adsdk::AppOpenAd> ad,
                             const std::optional<adsdk::LoadAdError>& error);
  static void loaded_step(AdmobAdsManager& m, const AppOpenTier& row);
  static void no_inventory_step(AdmobAdsManager& m, const AppOpenTier& row,
                                const std::string& error_text);
  // Attaches the tier's six handlers to the ad.
  static void bind(AdmobAdsManager& m, const AppOpenTier& row,
                   const std::shared_ptr<adsdk::AppOpenAd>& ad);

 private:
  static void on_opened(AdmobAdsManager& m, const AppOpenTier& row);
  static void on_closed(AdmobAdsManager& m, const AppOpenTier& row);
  static void on_failed_to_open(AdmobAdsManager& m, const AppOpenTier& row,
                                const adsdk::AdError& error);
  // The tier bookkeeping shared by a close and a failure to open; false when the tier is no
  // longer current and nothing was changed.
  static bool release(AdmobAdsManager& m, const AppOpenTier& row);
  static void put_banners_back(AdmobAdsManager& m);
};
