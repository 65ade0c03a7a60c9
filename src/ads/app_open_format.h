#pragma once
// The app-open tiers as data: one row per tier with its slot, flags, unit, events and lines. The
// load, the load results, the show and the six ad handlers are written once over these rows
// (app_open.cpp).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_events.h"

struct AdmobAdsManager::AppOpenFormat {
  struct TierRow {
    Tier tier;
    char letter;  // H, M or L in the "GG >> Admob:aoad:" lines
    std::shared_ptr<adsdk::AppOpenAd> AdmobAdsManager::*slot;
    bool AdmobAdsManager::*loaded;
    std::string AdmobId::*unit;
    void (AdmobAdsManager::*bind)(const std::shared_ptr<adsdk::AppOpenAd>&);
    // The event this tier's request fills, and its loaded, opened and closed steps empty by one;
    // a load failure enables `next` and raises it. Low has none: a failure there resets.
    NextTierEvent* next_event;
    Tier next;
    // The other event, from which the request takes one entry away.
    NextTierEvent* request_empties;
    // What a close or a failure to open does to the flags: High enables itself, the rest reset.
    bool close_resets;
    AdmobGAEvents request, loaded_event, no_inventory, show_call, closed;
    std::optional<AdmobGAEvents> opened;  // High reports and writes nothing on opening
    // Lines written straight to the engine log; {0} and {1} are filled in.
    std::string_view load_failed, paid, impression, clicked, opened_line, closed_line;
    std::string_view failed_to_open;
    bool failed_to_open_is_error;      // an error-level line with the error's text
    bool failed_to_open_uses_message;  // else the error's full text
  };

  static const std::array<TierRow, 3>& tiers();
  static const TierRow& row(Tier t) { return tiers()[static_cast<int>(t)]; }

  static void request(AdmobAdsManager& m, const TierRow& row);
  static void on_load_result(AdmobAdsManager& m, const TierRow& row,
                             std::shared_ptr<adsdk::AppOpenAd> ad,
                             const std::optional<adsdk::LoadAdError>& error);
  static void loaded_step(AdmobAdsManager& m, const TierRow& row);
  static void no_inventory_step(AdmobAdsManager& m, const TierRow& row,
                                const std::string& error_text);
  static void bind(AdmobAdsManager& m, const TierRow& row,
                   const std::shared_ptr<adsdk::AppOpenAd>& ad);

 private:
  static void on_opened(AdmobAdsManager& m, const TierRow& row);
  static void on_closed(AdmobAdsManager& m, const TierRow& row);
  static void on_failed_to_open(AdmobAdsManager& m, const TierRow& row,
                                const adsdk::AdError& error);
  // The tier bookkeeping shared by a close and a failure to open; false when the tier is no
  // longer current and nothing was changed.
  static bool release(AdmobAdsManager& m, const TierRow& row);
  static void put_banners_back(AdmobAdsManager& m);
};

// "{0}" and "{1}" in `pattern` replaced by `a` and `b`.
std::string fill_pattern(std::string_view pattern, std::string_view a, std::string_view b = {});
