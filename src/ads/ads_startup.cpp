#include <cassert>
#include <string>
#include <vector>

#include "ads/ad_state_keys.h"
#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_helper.h"
#include "adsdk/consent.h"
#include "adsdk/mobile_ads.h"
#include "engine/engine.h"
#include "engine/liveness.h"
#include "engine/log.h"

// Start-up: the consent flow and the SDK's initialisation run side by side; neither waits for the
// other and no ad request looks at the consent result. The manager counts as initialised only
// once the SDK reports its own adapter entry ready while the device is online.

struct AdmobAdsManager::Startup {
  // Unknown text reads as no debug geography; the setting is the build's own.
  static adsdk::DebugGeography geography(const std::string& text) {
    if (text == "EEA") return adsdk::DebugGeography::kEea;
    if (text == "NotEEA") return adsdk::DebugGeography::kNotEea;
    if (!text.empty() && text != "Disabled")
      engine::Log::error("unknown consent debug geography '" + text +
                         "', debug geography disabled");
    return adsdk::DebugGeography::kDisabled;
  }

  static adsdk::ConsentRequestParameters consent_parameters(const AdmobAdsManager& m) {
    adsdk::ConsentRequestParameters p;
    p.tag_under_age_of_consent = false;
    p.debug_settings.geography = geography(m.consent_debug_geography);
    if (!m.consent_test_device_id.empty())
      p.debug_settings.test_device_hashed_ids = {m.consent_test_device_id};
    return p;
  }

  static void on_initialization_complete(AdmobAdsManager& m,
                                         const adsdk::InitializationStatus& status) {
    Logging::Log("GG >> Admob:AttemptingInit");
    // A copy: the loads started for a matching entry must not depend on the SDK's status object.
    const std::vector<adsdk::AdapterStatus> adapters = status.adapter_status_map();
    for (const adsdk::AdapterStatus& a : adapters) {
      switch (a.state) {
        case adsdk::AdapterState::kNotReady:
          Logging::Log("GG >> Adapter: " + a.description + " not ready.Name=" + a.class_name);
          if (m.online()) AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitialized);
          break;
        case adsdk::AdapterState::kReady:
          // Offline, a ready adapter says nothing: the manager stays uninitialised for the run.
          if (!m.online()) break;
          Logging::Log("GG >> Adapter: " + a.class_name + " is initialized.");
          AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
          m.MediationAdapterConsent(a.class_name);
          break;
      }
    }
  }
};

void AdmobAdsManager::start() {
  engine().prefs().set_int(ad_keys::kCanShowAppOpen, 1);
  assert(sdk_ && "the scene that holds the ad manager must give it the SDK");
  if (!sdk_) return;
  adsdk::ConsentInformation::update(
      *sdk_, Startup::consent_parameters(*this),
      engine::while_alive(alive_, [this](std::optional<adsdk::FormError> error) {
        OnConsentInfoUpdated(std::move(error));
      }));
  Init();
}

void AdmobAdsManager::Init() {
  AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
  if (!sdk_) return;
  adsdk::MobileAds::initialize(
      *sdk_, engine::while_alive(alive_, [this](const adsdk::InitializationStatus& status) {
        Startup::on_initialization_complete(*this, status);
      }));
}

void AdmobAdsManager::OnConsentInfoUpdated(std::optional<adsdk::FormError> error) {
  if (error) {
    engine::Log::error(error->to_string());
    return;
  }
  if (adsdk::ConsentInformation::is_consent_form_available(*sdk_)) LoadConsentForm();
}

void AdmobAdsManager::LoadConsentForm() {
  LoadForm();
}

void AdmobAdsManager::LoadForm() {
  adsdk::ConsentForm::load(
      *sdk_, engine::while_alive(alive_, [this](std::shared_ptr<adsdk::ConsentForm> form,
                                                std::optional<adsdk::FormError> error) {
        OnLoadConsentForm(std::move(form), std::move(error));
      }));
}

void AdmobAdsManager::OnLoadConsentForm(std::shared_ptr<adsdk::ConsentForm> form,
                                        std::optional<adsdk::FormError> error) {
  if (error) {
    engine::Log::error(error->to_string());
    return;
  }
  _consentForm = std::move(form);
  // A completion with neither form nor error has nothing to show.
  if (!_consentForm) return;
  if (adsdk::ConsentInformation::consent_status(*sdk_) == adsdk::ConsentStatus::kRequired) {
    // The callback holds the manager, not the form: the form stays owned by _consentForm alone.
    _consentForm->show(engine::while_alive(
        alive_,
        [this](std::optional<adsdk::FormError> show_error) { OnShowForm(std::move(show_error)); }));
  }
}

void AdmobAdsManager::OnShowForm(std::optional<adsdk::FormError> error) {
  if (error) {
    engine::Log::error(error->to_string());
    return;
  }
  // Loaded again at once, and shown again while consent is still required.
  LoadForm();
}

void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  if (AdapterClassname.find(sdk_entry_name) == std::string::npos) return;
  engine::Log::info("GG >> Admob consent is sent");
  isAdmobInitialized = true;
  LoadSmallBanner();
  LoadAppOpenAd();
  LoadMediumBanner();
  LoadInterstitial();
  LoadRewardedVideo();
}
