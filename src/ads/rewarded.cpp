#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_helper.h"
#include "ads/constantss.h"
#include "ads/rewarded_tiers.h"
#include "adsdk/ad_request.h"
#include "engine/liveness.h"
#include "engine/log.h"
#include "engine/planted_fault.h"

// The rewarded video and the rewarded interstitial: the same waterfall over two tables. A request
// goes to the current tier; a failed tier hands over to the next through its next-tier event; a
// show keeps the caller's callback in NotifyReward for the tier's reward handler. Every SDK
// callback is guarded by the manager's liveness and never holds the ad it belongs to, so a callback
// after the manager died does nothing and an ad's handlers keep no ad alive.

struct AdmobAdsManager::RewardedFormats {
  template <class AdT>
  static bool is_current(const RewardedFormat<AdT>& f, const RewardedTier<AdT>& t) {
    return f.flags().is(t.tier);
  }

  template <class AdT>
  static void reset_to_start(AdmobAdsManager& m, const RewardedFormat<AdT>& f) {
    f.flags().enable(m.full_screen_start());
  }

  template <class AdT>
  static void remove_entry(AdmobAdsManager& m, const RewardedFormat<AdT>& f, NextTierEvent* event) {
    if (event) event->remove(&m, f.operation);
  }

  template <class AdT>
  static bool ready(AdmobAdsManager& m, const RewardedFormat<AdT>& f) {
    if (f.readiness == RewardedReadiness::kCurrentTier) {
      const std::shared_ptr<AdT>& ad = m.*row_of(f.tiers, f.flags().current()).ad;
      return ad && ad->can_show();
    }
    for (const RewardedTier<AdT>& t : f.tiers) {
      const std::shared_ptr<AdT>& ad = m.*t.ad;
      if (ad && m.*t.own.ready_switch) return ad->can_show();
    }
    return false;
  }

  template <class AdT>
  static void load(AdmobAdsManager& m, const RewardedFormat<AdT>& f) {
    if (!m.isAdmobInitialized) return;
    if (ready(m, f)) return;
    if (*f.status == AdLoadingStatus::Loading) return;
    if (Constantss::adsRemoteConfigStatus == "0") return;
    if (f.obeys_ad_types && m.AdTypes == AdType::NoAd) return;
    if (f.failure_latch && m.*f.failure_latch) return;
    // Offline the request is skipped without a retry; the next call tries again.
    if (!m.online()) return;
    if (!m.sdk_) return;

    const RewardedTier<AdT>& t = row_of(f.tiers, f.flags().current());
    if (t.next_event) {
      t.next_event->add(&m, f.operation,
                        engine::while_alive(m.alive_, [&m, load = f.load] { (m.*load)(); }));
    }
    remove_entry(m, f, t.request_removes);
    write_line(t.request);
    report_event(t.request);
    *f.status = AdLoadingStatus::Loading;
    AdT::load(*m.sdk_, m.ADMOB_ID.*t.unit, adsdk::AdRequest{},
              engine::while_alive(m.alive_, [&m, &f, &t](std::shared_ptr<AdT> ad,
                                                         std::optional<adsdk::LoadAdError> error) {
                on_loaded(m, f, t, std::move(ad), std::move(error));
              }));
  }

  template <class AdT>
  static void on_loaded(AdmobAdsManager& m, const RewardedFormat<AdT>& f,
                        const RewardedTier<AdT>& t, std::shared_ptr<AdT> ad,
                        std::optional<adsdk::LoadAdError> error) {
    if (error || !ad) {
      // A completion with neither ad nor error is a failure without a text.
      const std::string text = error ? error->to_string() : std::string();
      engine::Log::info(std::string(t.sdk_name) + " ad failed to load an ad with error : " + text);
      if (!is_current(f, t)) return;
      *f.status = AdLoadingStatus::NoInventory;
      write_line(t.no_inventory, " :: " + text);
      report_event(t.no_inventory);
      if (t.next_event) {
        // The flags move first, so the first entry raised requests the next tier and the others
        // find that request out.
        f.flags().enable(t.next);
        t.next_event->raise();
      } else {
        reset_to_start(m, f);
        if (f.failure_latch) m.*f.failure_latch = true;
      }
      return;
    }
    engine::Log::info(std::string(t.sdk_name) +
                      " ad loaded with response : " + ad->response_info().to_string());
    m.*t.ad = ad;
    if (is_current(f, t)) {
      remove_entry(m, f, t.next_event);
      *f.status = AdLoadingStatus::Loaded;
      write_line(t.loaded);
      report_event(t.loaded);
      f.flags().enable(t.tier);
    }
    // A late ad of a tier that moved on is kept and wired all the same; its handlers find their
    // tier not current and change nothing.
    bind(m, f, t, ad);
  }

  template <class AdT>
  static void bind(AdmobAdsManager& m, const RewardedFormat<AdT>& f, Tier t,
                   const std::shared_ptr<AdT>& ad) {
    bind(m, f, row_of(f.tiers, t), ad);
  }

  // Attaches the tier's impression, clicked, closed and failed-to-open handlers to the ad.
  template <class AdT>
  static void bind(AdmobAdsManager& m, const RewardedFormat<AdT>& f, const RewardedTier<AdT>& t,
                   const std::shared_ptr<AdT>& ad) {
    if (!ad) return;
    ad->on_impression =
        engine::while_alive(m.alive_, [&m, &f, &t] { on_used(m, f, t, t.impression); });
    ad->on_clicked = [] {};  // a click changes nothing
    ad->on_closed = engine::while_alive(m.alive_, [&m, &f, &t, self = ad.get()] {
      release_spent(m, t, self);
      on_used(m, f, t, t.closed);
    });
    // The error is not read: a failed open counts as a close.
    ad->on_failed_to_open =
        engine::while_alive(m.alive_, [&m, &f, &t, self = ad.get()](const adsdk::AdError&) {
          release_spent(m, t, self);
          on_used(m, f, t, t.closed);
        });
  }

  // A full-screen ad shows once: when its show has ended the tier no longer holds an ad, so the
  // rewarded interstitial's readiness, which takes the first tier holding one, moves on to the
  // next loaded tier instead of stopping at a spent ad. A newer ad in the slot stays.
  template <class AdT>
  static void release_spent(AdmobAdsManager& m, const RewardedTier<AdT>& t, const AdT* spent) {
    std::shared_ptr<AdT>& slot = m.*t.ad;
    if (slot.get() == spent) slot.reset();
  }

  // Impression, close and failed open: the current tier's ad is spent. No new request, no tier
  // change, no reward.
  template <class AdT>
  static void on_used(AdmobAdsManager& m, const RewardedFormat<AdT>& f, const RewardedTier<AdT>& t,
                      const TierStep& step) {
    if (!is_current(f, t)) return;
    remove_entry(m, f, t.next_event);
    *f.status = AdLoadingStatus::NotLoaded;
    write_line(step);
    report_event(step);
  }

  template <class AdT>
  static void show(AdmobAdsManager& m, const RewardedFormat<AdT>& f, RewardUserDelegate delegate) {
    if (f.show_needs_init && !m.isAdmobInitialized) return;
    if (f.obeys_ad_types && m.AdTypes == AdType::NoAd) return;
    const RewardedTier<AdT>& t = row_of(f.tiers, f.flags().current());
    write_line(t.show);
    NotifyReward = std::move(delegate);
    report_event(t.show);
    const std::shared_ptr<AdT> ad = m.*t.ad;
    if (!ad || !ad->can_show()) {
      if (t.own.unshowable_loads) (m.*f.load)();
      return;
    }
    write_line(t.will_display);
    m.ForeGroundedAD = true;
    // One earned reward per show: the SDK may deliver it again, and a tier that is also the
    // starting tier would still be current for the repeat.
    ad->show(engine::while_alive(
        m.alive_, [&m, &f, &t, spent = std::make_shared<bool>(false)](const adsdk::Reward&) {
          on_reward(m, f, t, *spent);
        }));
  }

  template <class AdT>
  static void on_reward(AdmobAdsManager& m, const RewardedFormat<AdT>& f,
                        const RewardedTier<AdT>& t, bool& spent) {
    engine::Log::info(std::string(t.own.granted_line));
    if (spent) return;
    spent = true;
    if (!is_current(f, t)) return;
    if (t.own.reward_removes_first) remove_entry(m, f, t.next_event);
    write_line(t.reward);
    // A copy: the callback may start another show, which replaces NotifyReward while it runs.
    if (const RewardUserDelegate reward = NotifyReward) reward();
    TG_PLANT(kRewardTwice, if (const RewardUserDelegate again = NotifyReward) again());
    report_event(t.reward);
    if (!t.own.reward_removes_first) remove_entry(m, f, t.next_event);
    if (t.own.reward_resets) {
      reset_to_start(m, f);
    } else {
      f.flags().enable(t.tier);
    }
    if (t.own.reward_loads) (m.*f.load)();
  }
};

bool AdmobAdsManager::IsRewardedAdReady() {
  return RewardedFormats::ready(*this, rewarded_video_format());
}

bool AdmobAdsManager::IsRewardedInterstitialAdReady() {
  return RewardedFormats::ready(*this, rewarded_interstitial_format());
}

void AdmobAdsManager::LoadRewardedVideo() {
  RewardedFormats::load(*this, rewarded_video_format());
}

void AdmobAdsManager::LoadRewardedInterstitial() {
  RewardedFormats::load(*this, rewarded_interstitial_format());
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  RewardedFormats::show(*this, rewarded_video_format(), std::move(_delegate));
}

void AdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
  RewardedFormats::show(*this, rewarded_interstitial_format(), std::move(_delegate));
}

void AdmobAdsManager::ShowBothRewardedVideoAd(RewardUserDelegate _delegate) {
  if (IsRewardedAdReady()) {
    ShowRewardedVideo(std::move(_delegate));
    engine::Log::info("If ShowVideo Ad");
  } else if (IsRewardedInterstitialAdReady()) {
    ShowRewardedInterstitialAd(std::move(_delegate));
    engine::Log::info("Else If ShowVideo Ad");
  } else {
    engine::Log::info("else ShowVideo Ad");
  }
}

void AdmobAdsManager::RegisterH_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad) {
  RewardedFormats::bind(*this, rewarded_video_format(), Tier::High, ad);
}
void AdmobAdsManager::RegisterM_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad) {
  RewardedFormats::bind(*this, rewarded_video_format(), Tier::Medium, ad);
}
void AdmobAdsManager::RegisterS_RewardEventHandlers(const std::shared_ptr<adsdk::RewardedAd>& ad) {
  RewardedFormats::bind(*this, rewarded_video_format(), Tier::Low, ad);
}
void AdmobAdsManager::RegisterH_RewardInterEventHandlers(
    const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad) {
  RewardedFormats::bind(*this, rewarded_interstitial_format(), Tier::High, ad);
}
void AdmobAdsManager::RegisterM_RewardInterEventHandlers(
    const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad) {
  RewardedFormats::bind(*this, rewarded_interstitial_format(), Tier::Medium, ad);
}
void AdmobAdsManager::RegisterS_RewardInterEventHandlers(
    const std::shared_ptr<adsdk::RewardedInterstitialAd>& ad) {
  RewardedFormats::bind(*this, rewarded_interstitial_format(), Tier::Low, ad);
}
