#pragma once
// The small, small adaptive and medium banners as data: one row per kind and tier holding
// everything in which the kinds and tiers differ (slot, unit, events, lines, what a handler does
// to the flags). The load, show and hide operations and the four handlers are written once over
// these rows (banners.cpp).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_events.h"
#include "adsdk/ad_size.h"

enum class BannerKind { kSmall = 0, kAdaptive = 1, kMedium = 2 };

struct AdmobAdsManager::BannerFormats {
  // What a clicked or closed handler does to the kind's tier flags.
  enum class Move { kNone, kEnableSelf, kReset };

  struct TierRow {
    Tier tier;
    std::string_view suffix;  // "H_Ecpm"
    std::shared_ptr<adsdk::BannerView> AdmobAdsManager::*slot;
    std::string AdmobId::*unit;
    void (AdmobAdsManager::*bind)();
    // The event this tier's request fills and its loaded, clicked and closed handlers empty by
    // one; a failure enables `next` and raises it. Low has none: a failure there resets.
    NextTierEvent* next_event;
    Tier next;
    AdmobGAEvents request, show_call, loaded, no_inventory, clicked, closed;
    std::string_view will_display;  // line suffixes after the kind's prefix
    std::string_view clicked_line;  // empty: the tier writes no clicked line
    std::string_view closed_line;
    Move on_click, on_close;
    // Lines the small banner writes straight to the engine log before its tier test; empty: none.
    std::string_view direct_loaded = {}, direct_failed = {}, direct_clicked = {}, direct_closed = {};
  };

  struct Kind {
    std::string_view prefix;      // "GG >> Admob:smallBanner:"
    std::string_view show_error;  // "Small Banner Error: "
    TierFlags (*flags)();
    AdLoadingStatus* status;
    AdLoadingStatus failed_status;  // what a load failure writes
    bool& (*loaded)(AdmobAdsManager&);
    bool AdmobAdsManager::*latch;  // set by a Low failure; nullptr: the kind has none
    bool load_needs_sdk;           // the load tests isAdmobInitialized
    Operation op;
    void (AdmobAdsManager::*load)();
    Tier (*reset_tier)(const AdmobAdsManager&);
    adsdk::AdSize (*size)(const adsdk::Simulator&);
    adsdk::AdPosition created_at;
    std::string_view missing_low_line;  // show on Low without a view; empty: no line
    bool remembers_placement;           // the medium banner's bottom-corner memory
    bool hide_line_per_view;            // one Hide line per hidden view, else one line in all
    std::array<TierRow, 3> tiers;
  };

  static const Kind& kind_of(BannerKind k);
  static const TierRow& row_of(const Kind& kind, Tier t) { return kind.tiers[static_cast<int>(t)]; }

  static void load(AdmobAdsManager& m, BannerKind k);
  static void show(AdmobAdsManager& m, BannerKind k, adsdk::AdPosition position);
  static void hide(AdmobAdsManager& m, BannerKind k);
  // Hides every view of the kind that exists, writing nothing.
  static void hide_views(AdmobAdsManager& m, BannerKind k);
  // Attaches the tier's four handlers to the view in its slot.
  static void bind(AdmobAdsManager& m, BannerKind k, Tier t);

 private:
  static void on_loaded(AdmobAdsManager& m, const Kind& kind, const TierRow& row,
                        const adsdk::BannerView* view);
  static void on_failed(AdmobAdsManager& m, const Kind& kind, const TierRow& row,
                        const adsdk::LoadAdError& error);
  static void on_clicked(AdmobAdsManager& m, const Kind& kind, const TierRow& row);
  static void on_closed(AdmobAdsManager& m, const Kind& kind, const TierRow& row);
  static void apply(AdmobAdsManager& m, const Kind& kind, const TierRow& row, Move move);
  static void show_tier(AdmobAdsManager& m, const Kind& kind, adsdk::AdPosition position);
};
