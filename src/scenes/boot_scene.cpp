/*
 * Declares the settings of the ads, builds the objects of the boot scene from them and registers
 * their classes. The builders read the keys that declare_boot_settings() adds, so a key has to be
 * changed in both places. Where a record has many fields, its own reflection supplies the names.
 * The scene gets three separate objects: the ads manager with its overlay, the direct controller,
 * and the splash with its progress bar.
 */
#include <vector>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_helper.h"
#include "ads/constantss.h"
#include "ads/preference_manager.h"
#include "ads_direct/ads_script.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "scenes/boot_progress.h"
#include "scenes/loding.h"
#include "scenes/off_loading.h"
#include "scenes/scenes.h"

namespace scenes {
namespace {

// Field names of the ad unit record, in order, read off the record itself.
std::vector<std::string> admob_id_fields() {
  // A reflector that keeps the names and ignores the values, so a default record is enough to walk
  // through.
  struct Names : engine::Reflector {
    std::vector<std::string> names;
    void add_field(std::string_view n, engine::FieldAccess) override { names.emplace_back(n); }
    void add_op(std::string_view, engine::OpAccess) override {}
  } names;
  AdmobId id;
  id.reflect(names);
  return names.names;
}

// Copies "ads.production.<FIELD>" settings into the record.
void fill_production_ids(AdmobId& id, const engine::Settings& s) {
  // Overwrites the fields that reflect() reports, so what the record held in them before is lost.
  // A field called X is read from "ads.production.X", the key declare_boot_settings() builds with
  // the same prefix.
  struct Setter : engine::Reflector {
    const engine::Settings* settings;
    void add_field(std::string_view n, engine::FieldAccess a) override {
      a.set(settings->get_string("ads.production." + std::string(n)));
    }
    void add_op(std::string_view, engine::OpAccess) override {}
  } setter;
  // Has to be set before reflect(), which calls add_field() and reads through this pointer.
  setter.settings = &s;
  id.reflect(setter);
}

// The direct controller's request switches, as its settings name them.
constexpr const char* kDirectAdsRequestFlags[] = {
    "Req_TopLeftBanner",      "Req_TopRightBanner",         "Req_TopRightLargeBanner",
    "Req_TopCenterBanner",    "Req_BottomLeftBanner",       "Req_BottomLeftLargeBanner",
    "Req_BottomRightBanner",  "Req_BottomRightLargeBanner", "Req_BottomCenterBanner",
    "Req_TopLeftLargeBanner", "Req_RewardedVideo",          "Req_RewardedInterstitial"};

// The direct controller stands beside the tiered manager; it does nothing until switched on.
void build_direct_ads(engine::Engine& engine, const Services& services) {
  const engine::Settings& s = engine.settings();
  auto& d = engine.create_object("AdsScript").add_component<AdsScript>();
  // The same SDK object the tiered manager is given in build_boot_scene().
  d.set_sdk(services.sdk);
  d.EnableADs = s.get_bool("direct_ads.enable_ads");
  d.isTest = s.get_bool("direct_ads.is_test");
  d.MainBigBanner = s.get_bool("direct_ads.main_big_banner");
  d.MainBannerId = s.get_string("direct_ads.main_banner_id");
  d.MainInterstitialID = s.get_string("direct_ads.main_interstitial_id");
  d.MainRewardedId = s.get_string("direct_ads.main_rewarded_id");
  d.MainRewardedInterstitialID = s.get_string("direct_ads.main_rewarded_interstitial_id");
  // The switches by name, through the controller's own field list.
  struct Flags : engine::Reflector {
    const engine::Settings* settings;
    void add_field(std::string_view n, engine::FieldAccess a) override {
      // The prefix keeps the walk away from the fields set by hand above. Values go in as text,
      // hence "true" and "false". A new Req_ field also needs its name in kDirectAdsRequestFlags,
      // or its setting is read here without having been declared.
      if (n.starts_with("Req_"))
        a.set(settings->get_bool("direct_ads." + std::string(n)) ? "true" : "false");
    }
    void add_op(std::string_view, engine::OpAccess) override {}
  } flags;
  flags.settings = &s;
  d.reflect(flags);
}

// The bar low on the splash, filling over the boot's wait, and its caption: clear of the consent
// form, which a first run shows over the splash.
void build_splash_bar(engine::GameObject& boot) {
  constexpr float kTrackWidth = 560, kTrackHeight = 22, kInset = 4;
  engine::GameObject& bar = boot.add_child("ProgressBar");
  auto& track = bar.add_component<engine::Image>();
  track.rect = {0.5f, 0.5f, 0, 220, kTrackWidth, kTrackHeight};
  track.color = {0.06f, 0.11f, 0.22f, 0.55f};
  engine::GameObject& fill_object = bar.add_child("Fill");
  auto& fill = fill_object.add_component<engine::Image>();
  // Starts with no width, since BootProgress widens it as time passes. The height leaves the inset
  // above and below: 22 - 2 * 4 = 14.
  fill.rect = {0.0f, 0.5f, kInset, 0, 0, kTrackHeight - 2 * kInset};
  fill.color = {0.98f, 0.62f, 0.1f, 1};
  engine::GameObject& caption_object = boot.add_child("Caption");
  auto& caption = caption_object.add_component<engine::Text>();
  caption.rect = {0.5f, 0.5f, 0, 262, 400, 40};
  caption.font_size = 26;
  caption.color = {0.06f, 0.11f, 0.22f, 1};
  auto& progress = boot.add_component<BootProgress>();
  // BootProgress holds plain pointers to the two components, so they must live as long as it does;
  // both sit on objects below the same parent.
  progress.fill = &fill;
  progress.caption = &caption;
  // The inset is taken off at both ends, 560 - 2 * 4 = 552, so the bar is 276 wide at half time
  // and does not run over the track's edge when full.
  progress.full_width = kTrackWidth - 2 * kInset;
  // Taken from loding's own constant, so changing the wait there changes the bar's pace with it.
  progress.seconds = loding::kBootSeconds;
}

}  // namespace

// The defaults here decide what a build without its own settings does: test ads on, the direct
// controller and its request switches off, and the ad unit ids empty.
void declare_boot_settings(engine::SettingsSchema& schema) {
  schema.add("ads.enable_test_ads", true, "use the ads service's public test ad units");
  schema.add("ads.one_ids_setting", false, "full-screen formats start at the Low tier");
  schema.add("ads.two_ids_setting", false, "full-screen formats start at the Medium tier");
  schema.add("ads.one_ids_banner_setting", false, "adaptive and medium banners start at Low");
  schema.add("ads.two_ids_banner_setting", false, "adaptive and medium banners start at Medium");
  schema.add("ads.one_ids_interstitial_setting", false, "the interstitial starts at Low");
  schema.add("ads.two_ids_interstitial_setting", false, "the interstitial starts at Medium");
  schema.add("ads.sdk_entry_name", std::string("MobileAds"),
             "the SDK's own entry in the adapter map contains this name");
  schema.add("ads.consent.debug_geography", std::string("EEA"));
  schema.add("ads.consent.test_device_id", std::string("333422B3F7088CEC57E7E9C24342C760"));
  schema.add("ads.loading_overlay_seconds", 1.5,
             "the app-open loading overlay hides itself after this", engine::SettingRange{0, 60});
  schema.add("ads.rewarded_interstitial_ready.high", true, "a loaded High ad counts as ready");
  schema.add("ads.rewarded_interstitial_ready.medium", true, "a loaded Medium ad counts as ready");
  schema.add("ads.rewarded_interstitial_ready.low", true, "a loaded Low ad counts as ready");
  // One empty setting for each name the record reports. A field added to AdmobId's reflection is
  // thereby declared here and filled in fill_production_ids() without a change to either.
  for (const std::string& f : admob_id_fields()) schema.add("ads.production." + f, std::string());

  schema.add("direct_ads.enable_ads", false, "master switch of the direct ad controller");
  schema.add("direct_ads.is_test", false, "use the public sample ad units");
  // These names are listed by hand, unlike the production ids, and must be spelled as AdsScript
  // reports them, because build_direct_ads() forms its keys from the reported names.
  for (const char* flag : kDirectAdsRequestFlags)
    schema.add(std::string("direct_ads.") + flag, false);
  schema.add("direct_ads.main_big_banner", true, "second switch of the bottom-right large banner");
  schema.add("direct_ads.main_banner_id", std::string());
  schema.add("direct_ads.main_interstitial_id", std::string());
  schema.add("direct_ads.main_rewarded_id", std::string());
  schema.add("direct_ads.main_rewarded_interstitial_id", std::string());
}

// Components are filled in after add_component() has returned, so their constructors see none of
// these settings. The services are handed on to both ad controllers.
void build_boot_scene(engine::Engine& engine, const Services& services) {
  const engine::Settings& s = engine.settings();

  engine::GameObject& ads = engine.create_object("AdmobAdsManager");
  auto& m = ads.add_component<AdmobAdsManager>();
  m.set_sdk(services.sdk);
  m.enableTestAds = s.get_bool("ads.enable_test_ads");
  m.OneIds_Setting = s.get_bool("ads.one_ids_setting");
  m.TwoIds_Setting = s.get_bool("ads.two_ids_setting");
  m.OneIdsBanner_Setting = s.get_bool("ads.one_ids_banner_setting");
  m.TwoIdsBanner_Setting = s.get_bool("ads.two_ids_banner_setting");
  m.OneIds_Interstitial_Setting = s.get_bool("ads.one_ids_interstitial_setting");
  m.TwoIds_Interstitial_Setting = s.get_bool("ads.two_ids_interstitial_setting");
  m.sdk_entry_name = s.get_string("ads.sdk_entry_name");
  m.consent_debug_geography = s.get_string("ads.consent.debug_geography");
  m.consent_test_device_id = s.get_string("ads.consent.test_device_id");
  m.rewardedInterstitialHighECPMLoaded = s.get_bool("ads.rewarded_interstitial_ready.high");
  m.rewardedInterstitialMediumECPMLoaded = s.get_bool("ads.rewarded_interstitial_ready.medium");
  m.rewardedInterstitialLowECPMLoaded = s.get_bool("ads.rewarded_interstitial_ready.low");
  // The production ids are filled in whether or not test ads are enabled; the manager gets both
  // the ids and the switch.
  fill_production_ids(m.AndroidAdmob_ID, s);

  // The app-open overlay rides with the manager so that it exists in every scene.
  engine::GameObject& overlay = ads.add_child("Loading");
  auto& img = overlay.add_component<engine::Image>();
  img.rect = {0.5f, 0.5f, 0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  img.color = {0.05f, 0.05f, 0.08f, 0.92f};
  img.layer = 1000;
  auto& label = overlay.add_component<engine::Text>();
  label.text = "Loading...";
  label.rect = {0.5f, 0.5f, 0, 0, 400, 60};
  label.color = {1, 1, 1, 1};
  // The setting is read as a floating-point number limited to 0 to 60 by its schema, 1.5 by
  // default, and narrowed to the float the component keeps.
  overlay.add_component<OffLoading>().time =
      static_cast<float>(s.get_float("ads.loading_overlay_seconds"));
  // The overlay starts switched off, and the manager is given a pointer to it. Being a child of
  // the manager's object, it belongs to the same tree as the component that refers to it.
  overlay.set_active(false);
  m.Loading = &overlay;

  build_direct_ads(engine, services);

  // The boot logic, the title and the progress component share this object, and the bar and
  // caption are its children, so the whole splash is one tree.
  engine::GameObject& boot = engine.create_object("Boot");
  boot.add_component<loding>();
  auto& splash = boot.add_component<engine::Text>();
  splash.text = "Cargo Truck";
  splash.font_size = 64;
  splash.rect = {0.5f, 0.5f, 0, 0, 600, 120};
  build_splash_bar(boot);
}

// The names are plain strings and not derived from the types. BootProgress is entered under the
// text its class_name() returns, so renaming it means changing both.
void register_boot_classes(engine::ClassCatalog& catalog) {
  catalog.add_class<AdmobAdsManager>("AdmobAdsManager");
  catalog.add_class<loding>("loding");
  catalog.add_class<OffLoading>("OffLoading");
  catalog.add_class<BootProgress>("BootProgress");
  catalog.add_class<AdsScript>("AdsScript");
  // Static members belong to no object, so they are registered apart from the classes:
  // add_static() takes a function that reflects them under a name, add_restore() one that restores
  // them. A class may have one without the other, as AdsScript has a restore function here and
  // PreferenceManager a reflected set.
  catalog.add_restore(&AdsScript::restore_statics);
  catalog.add_static("AdmobAdsManager", &AdmobAdsManager::reflect_static);
  catalog.add_static("Constantss", &Constantss::reflect_static);
  catalog.add_static("PreferenceManager", &PreferenceManager::reflect_static);
  catalog.add_static("AdmobGA_Helper", &AdmobGA_Helper::reflect_static);
  catalog.add_static("AdmobAdsManager.Logging", &AdmobAdsManager::Logging::reflect_static);
  catalog.add_restore(&AdmobAdsManager::restore_statics);
  catalog.add_restore(&Constantss::restore_statics);
}

}  // namespace scenes
