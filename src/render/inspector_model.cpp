/*
 * Gathers what the inspector shows into one plain InspectorModel. A static table describes each ad
 * format by pointers to its status, flags, events, unit ids and ad slots. read_inspector walks it
 * to fill the rows, makes a second pass to find units that rows share, then copies the manager's
 * latches and the simulator's settings. It also works without a manager, leaving the parts that
 * need one at their defaults. inspector_units then lists the distinct units of a finished model.
 */
#include "render/inspector_model.h"

#include <algorithm>
#include <functional>

#include "ads/admob_ads_manager.h"
#include "ads/preference_manager.h"
#include "engine/engine.h"

namespace render {
namespace {

using M = AdmobAdsManager;

// Whether the manager holds an ad object for a tier, and whether it could show it now.
struct Held {
  // An ad can be held and not showable, like a banner view that has not loaded yet, but never the
  // other way round.
  bool held = false;
  bool showable = false;
};
using HeldFn = std::function<Held(const M&)>;

// Remembers which member to look at, not an ad: the manager is handed in at each call, so the
// static table can be built before one exists. The null test comes first, so can_show is asked
// only of an ad that is there.
template <class Ad>
HeldFn full_screen(std::shared_ptr<Ad> M::*slot) {
  return [slot](const M& m) {
    const auto& ad = m.*slot;
    return Held{ad != nullptr, ad && ad->can_show()};
  };
}

// A destroyed view whose pointer is still set counts as held but not showable.
HeldFn banner(std::shared_ptr<adsdk::BannerView> M::*slot) {
  return [slot](const M& m) {
    const auto& view = m.*slot;
    return Held{view != nullptr, view && !view->destroyed() && view->loaded()};
  };
}

// The three-element arrays run High, Medium, Low, in step with the values of Tier; a swapped pair
// would show one tier's ad under another's letter. Status, flags and events are reached without a
// manager, while units and held need one.
struct FormatDef {
  const char* name;
  const char* filter;
  AdLoadingStatus* status;
  TierFlags (*flags)();
  adsdk::AdFormat sdk_format;
  std::array<std::string AdmobId::*, 3> units;  // nullptr: no unit of its own
  std::array<HeldFn, 3> held;
  NextTierEvent* medium_event;
  const char* medium_name;
  NextTierEvent* low_event;
  const char* low_name;
};

// One row per format, in the order of the manager's members; each names its own flags, slots,
// units and events, so a row cannot read another format's state.
const std::vector<FormatDef>& formats() {
  // Small and small adaptive banner name the same three ids, and the video slot has the
  // interstitial's SDK format, so units can coincide between rows; read_inspector notes where they
  // do. The smart banner has no ids, so its rows show held ads without unit or counters.
  static const std::vector<FormatDef> kFormats = {
      {"Interstitial",
       "iad",
       &MediationHandler::iAdStatus,
       &M::interstitial_tiers,
       adsdk::AdFormat::kInterstitial,
       {&AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
        &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
       {full_screen(&M::interstitial), full_screen(&M::interstitial2),
        full_screen(&M::interstitial3)},
       &M::mediumECPM,
       "mediumECPM",
       &M::lowEcpm,
       "lowEcpm"},
      {"Video slot",
       "vad",
       &MediationHandler::vAdStatus,
       &M::video_tiers,
       adsdk::AdFormat::kInterstitial,
       {&AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
        &AdmobId::ADMOB_VIDEO_AD_ID_LOW_ECPM},
       {full_screen(&M::videoAd), full_screen(&M::videoAd2), full_screen(&M::videoAd3)},
       &M::videomediumEcpm,
       "videomediumEcpm",
       &M::videoLowEcpm,
       "videoLowEcpm"},
      {"Small banner",
       "smallBanner",
       &MediationHandler::smallBannerStatus,
       &M::small_banner_tiers,
       adsdk::AdFormat::kBanner,
       {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
        &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
       {banner(&M::SmallBanner_High_ECPM), banner(&M::SmallBanner_Medium_ECPM),
        banner(&M::SmallBanner_Low_ECPM)},
       &M::SmallBannerMediumECPM,
       "SmallBannerMediumECPM",
       &M::SmallBannerLowEcpm,
       "SmallBannerLowEcpm"},
      {"Small adaptive banner",
       "smallAdaptiveBanner",
       &MediationHandler::smallAdaptiveBannerStatus,
       &M::adaptive_banner_tiers,
       adsdk::AdFormat::kBanner,
       {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
        &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
       {banner(&M::SmallAdaptiveBannerhighEcpm), banner(&M::SmallAdaptiveBannerMediumEcpm),
        banner(&M::SmallAdaptiveBannerLowEcpm)},
       &M::SmallAdaptivebannerMediumEcpm,
       "SmallAdaptivebannerMediumEcpm",
       &M::SmallAdaptivebannerLowEcpm,
       "SmallAdaptivebannerLowEcpm"},
      {"Small smart banner",
       "smallSmartBanner",
       &MediationHandler::smallSmartBannerStatus,
       &M::smart_banner_tiers,
       adsdk::AdFormat::kBanner,
       {nullptr, nullptr, nullptr},
       {banner(&M::SmallSmartBannerHighEcpm), banner(&M::SmallSmartBannermediumEcpm),
        banner(&M::SmallSmartBannerLowEcpm)},
       &M::SmallsmartBannermediumEcpm,
       "SmallsmartBannermediumEcpm",
       &M::SmallsmartBannerLowEcpm,
       "SmallsmartBannerLowEcpm"},
      {"Medium banner",
       "mediumBanner",
       &MediationHandler::mediumBannerStatus,
       &M::medium_banner_tiers,
       adsdk::AdFormat::kBanner,
       {&AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
        &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
        &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
       {banner(&M::MediumBannerHighEcpm), banner(&M::MediumBannerMediumEcpm),
        banner(&M::MediumBannerLowEcpm)},
       &M::MediumbannerMediumEcpm,
       "MediumbannerMediumEcpm",
       &M::MediumbannerLowEcpm,
       "MediumbannerLowEcpm"},
      {"Rewarded video",
       "rad",
       &MediationHandler::rAdStatus,
       &M::rewarded_video_tiers,
       adsdk::AdFormat::kRewarded,
       {&AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM, &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM,
        &AdmobId::ADMOB_REWARDED_AD_ID_Low_ECPM},
       {full_screen(&M::rewardBasedVideoHighEcpm), full_screen(&M::rewardBasedVideoMediumEcpm),
        full_screen(&M::rewardBasedVideoLowEcpm)},
       &M::RewardVideoMediumECPM,
       "RewardVideoMediumECPM",
       &M::RewardVideoLowECPM,
       "RewardVideoLowECPM"},
      {"Rewarded interstitial",
       "riad",
       &MediationHandler::riAdStatus,
       &M::rewarded_interstitial_tiers,
       adsdk::AdFormat::kRewardedInterstitial,
       {&AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
        &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
        &AdmobId::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM},
       {full_screen(&M::rewardedInterstitialAdHighECPM),
        full_screen(&M::rewardedInterstitialAdMediumECPM),
        full_screen(&M::rewardedInterstitialAdLowECPM)},
       &M::RewardInterstitialMediumECPM,
       "RewardInterstitialMediumECPM",
       &M::RewardInterstitialLowECPM,
       "RewardInterstitialLowECPM"},
      {"App open",
       "aoad",
       &MediationHandler::aoAdStatus,
       &M::app_open_tiers,
       adsdk::AdFormat::kAppOpen,
       {&AdmobId::ADMOB_APPOPEN_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM,
        &AdmobId::ADMOB_APPOPEN_AD_ID_LOW_ECPM},
       {full_screen(&M::appOpenAdHigh), full_screen(&M::appOpenAdMedium),
        full_screen(&M::appOpenAdLow)},
       &M::appOpenMediumECPM,
       "appOpenMediumECPM",
       &M::appOpenLowECPM,
       "appOpenLowECPM"},
  };
  return kFormats;
}

constexpr const char* kTierLetters = "HML";

}  // namespace

InspectorModel read_inspector(engine::Engine& engine, const adsdk::Simulator& sdk) {
  InspectorModel out;
  // Null while there is no manager. Statuses, flags and event sizes are still read then; units,
  // held ads, latches and ad types are not.
  const M* m = M::instance;
  out.manager = m != nullptr;
  out.initialized = m && m->isAdmobInitialized;
  // One pass over the simulator's records for every row.
  const std::map<adsdk::UnitKey, adsdk::UnitStats> stats = sdk.unit_stats();
  for (const FormatDef& def : formats()) {
    InspectorFormat f;
    f.name = def.name;
    f.filter = def.filter;
    f.status = std::string(ad_loading_status_name(*def.status));
    f.medium_event = def.medium_name;
    f.low_event = def.low_name;
    f.medium_event_size = def.medium_event->size();
    f.low_event_size = def.low_event->size();
    const TierFlags flags = def.flags();
    const Tier current = flags.current();
    for (int i = 0; i < 3; ++i) {
      InspectorTier& t = f.tiers[static_cast<std::size_t>(i)];
      t.tier = static_cast<Tier>(i);
      // With no flag set no tier is marked, whatever current() returns.
      t.current = flags.any() && current == t.tier;
      if (m) {
        // A nullptr leaves the unit empty. Whether an ad is held is read all the same, which is
        // why an empty unit is skipped only further down.
        if (def.units[static_cast<std::size_t>(i)])
          t.unit = m->ADMOB_ID.*def.units[static_cast<std::size_t>(i)];
        const Held h = def.held[static_cast<std::size_t>(i)](*m);
        t.held = h.held;
        t.showable = h.showable;
      }
      if (t.unit.empty()) continue;
      // Counters belong to the pair of format and unit, so one id used under two formats is
      // counted apart. Rows with the same pair get the same numbers, and adding up rows would
      // count those twice. A unit without a record keeps the default stats.
      if (const auto it = stats.find(adsdk::UnitKey{def.sdk_format, t.unit}); it != stats.end())
        t.stats = it->second;
    }
    out.formats.push_back(std::move(f));
  }
  // Rows whose unit and SDK format coincide are one unit to the SDK.
  const auto& defs = formats();
  // Has to wait until the rows are all filled, since a tier can match one further down. Index a
  // means the same format in defs and out.formats, because the loop above pushes one row per
  // definition, in order.
  for (std::size_t a = 0; a < out.formats.size(); ++a)
    for (std::size_t i = 0; i < 3; ++i) {
      InspectorTier& t = out.formats[a].tiers[i];
      if (t.unit.empty()) continue;
      for (std::size_t b = 0; b < out.formats.size(); ++b)
        for (std::size_t j = 0; j < 3; ++j) {
          if ((a == b && i == j) || defs[a].sdk_format != defs[b].sdk_format ||
              out.formats[b].tiers[j].unit != t.unit)
            continue;
          // A partner in the same format is named by its letter alone, one elsewhere with its
          // format in front: "M, Small adaptive banner H". Partners list each other, as each tier
          // takes its turn in the outer loops.
          if (!t.shared_with.empty()) t.shared_with += ", ";
          t.shared_with += (a == b ? std::string() : out.formats[b].name + " ") + kTierLetters[j];
        }
    }
  if (m) {
    // The names are plain text shown in the panel, so renaming a member does not change them.
    out.latches = {{"isSmallBannerFailed", m->isSmallBannerFailed},
                   {"isMediumBannerFailed", m->isMediumBannerFailed},
                   {"isInterstitialADFailed", m->isInterstitialADFailed},
                   {"isRewardedAdFailed", m->isRewardedAdFailed}};
    out.ad_types = std::string(ad_type_name(m->AdTypes));
  }
  out.remove_ads = engine.prefs().get_int(PreferenceManager::RemoveAds, 0);
  out.network = engine::reachability_word(engine.app().reachability());
  out.consent_status = std::string(adsdk::to_string(sdk.consent_status()));
  out.consent_required = sdk.consent_required();
  out.consent_form = sdk.consent_form_configured();
  // A step without an error adds nothing. Two errors give "update: x; load: y"; fault_controls
  // searches this text for the word with its colon, so the two must change together.
  for (const auto& [step, word] :
       {std::pair{adsdk::ConsentStep::kUpdate, "update"},
        std::pair{adsdk::ConsentStep::kLoad, "load"}, std::pair{adsdk::ConsentStep::kShow, "show"}})
    if (const auto& text = sdk.consent_error(step))
      out.consent_errors +=
          (out.consent_errors.empty() ? "" : "; ") + std::string(word) + ": " + *text;
  out.onscreen = std::string(adsdk::to_string(sdk.onscreen()));
  out.latency = sdk.latency();
  out.thread_mode = std::string(adsdk::to_string(sdk.thread_mode()));
  out.close_order = std::string(adsdk::to_string(sdk.close_order()));
  out.pause_app = sdk.pause_app_on_show();
  out.show_fail_armed = sdk.show_fail_armed();
  out.fill_any = sdk.fill_script().any_pattern();
  // Joined with one space, which fault_controls relies on to split them again.
  for (const auto& [unit, pattern] : sdk.fill_script().unit_patterns())
    out.fill_units.push_back(unit + " " + pattern);
  return out;
}

// Keeps the order of first appearance and drops empty and repeated ids, so a unit shared by two
// formats gets one set of fill buttons. Without a manager the units are empty, and so is the list.
std::vector<std::string> inspector_units(const InspectorModel& model) {
  std::vector<std::string> out;
  for (const InspectorFormat& f : model.formats)
    for (const InspectorTier& t : f.tiers)
      if (!t.unit.empty() && std::find(out.begin(), out.end(), t.unit) == out.end())
        out.push_back(t.unit);
  return out;
}

}  // namespace render
