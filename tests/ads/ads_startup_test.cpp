// The start-up against the SDK simulator: the saved "canShowAppOpen", the consent request's
// parameters from the debug settings, and which consent-module calls the flow makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_state_keys.h"
#include "ads_program_fixture.h"
#include "adsdk/consent_types.h"
#include "state/keys.h"

namespace ads_test {
namespace {

using adsdk::DebugGeography;

// The fixture has created the program before a test body starts but not booted it, so stored
// values and simulator settings can still be changed ahead of the start-up.
class Startup : public AdsProgram {};

TEST_F(Startup, SceneStartWritesCanShowAppOpenOnEveryStart) {
  // A saved 0 from an earlier run must not survive the boot.
  engine().prefs().set_int(ad_keys::kCanShowAppOpen, 0);
  boot();
  EXPECT_EQ(engine().prefs().get_int(keys::kCanShowAppOpen), 1);
}

TEST_F(Startup, ConsentRequestCarriesTheDebugSettings) {
  struct Case {
    std::string geography;
    std::string device;
    DebugGeography want_geography;
    std::vector<std::string> want_devices;
  };
  // The last case pins that an empty device id gives an empty list, not a list holding one empty
  // string.
  const std::vector<Case> cases = {
      {"EEA",
       "33BE2250B43518CCDA7DE426D04EE231",
       DebugGeography::kEea,
       {"33BE2250B43518CCDA7DE426D04EE231"}},
      {"NotEEA",
       "0123456789ABCDEF0123456789ABCDEF",
       DebugGeography::kNotEea,
       {"0123456789ABCDEF0123456789ABCDEF"}},
      {"Disabled", "", DebugGeography::kDisabled, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geography);
    // A fresh program starts the simulator's counters over, so each case can expect exactly one
    // consent update and one initialize call.
    restart();
    boot([&](AdmobAdsManager& m) {
      m.consent_debug_geography = c.geography;
      m.consent_test_device_id = c.device;
    });
    // 0.1 s is 6 frames at 60 a second, enough here for the request to go out.
    run(0.1);
    ASSERT_TRUE(sdk().last_consent_parameters());
    const adsdk::ConsentRequestParameters& p = *sdk().last_consent_parameters();
    EXPECT_FALSE(p.tag_under_age_of_consent);
    EXPECT_EQ(p.debug_settings.geography, c.want_geography);
    EXPECT_EQ(p.debug_settings.test_device_hashed_ids, c.want_devices);
    EXPECT_EQ(sdk().consent_updates(), 1);
    EXPECT_EQ(sdk().initialize_calls(), 1);
  }
}

TEST_F(Startup, ShippedSettingsAskForTheEeaWithOneTestDevice) {
  boot();
  run(0.1);
  ASSERT_TRUE(sdk().last_consent_parameters());
  EXPECT_EQ(sdk().last_consent_parameters()->debug_settings.geography, DebugGeography::kEea);
  ASSERT_EQ(sdk().last_consent_parameters()->debug_settings.test_device_hashed_ids.size(), 1u);
  const std::string& id = sdk().last_consent_parameters()->debug_settings.test_device_hashed_ids[0];
  // Only the form is checked, 32 upper-case hex digits, so the shipped id can change without
  // touching the test.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
}

TEST_F(Startup, FormLoadsFollowTheConsentState) {
  struct Case {
    const char* name;
    bool required;
    bool form_available;
    int want_loads;
    adsdk::Onscreen want_onscreen;
  };
  const std::vector<Case> cases = {
      {"no form available: nothing loaded", true, false, 0, adsdk::Onscreen::kNone},
      {"not required: loaded, not shown", false, true, 1, adsdk::Onscreen::kNone},
      {"required: loaded and shown", true, true, 1, adsdk::Onscreen::kConsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // Has to follow restart, which replaces the program and its simulator, and precede the boot,
    // whose consent flow depends on it.
    sdk().set_consent_required(c.required);
    sdk().set_consent_form_available(c.form_available);
    boot();
    run(1.5);
    EXPECT_EQ(sdk().consent_form_loads(), c.want_loads);
    EXPECT_EQ(sdk().onscreen(), c.want_onscreen);
  }
}

TEST_F(Startup, EachDismissalWhileRequiredLoadsAndShowsAFreshForm) {
  sdk().set_consent_required(true);
  boot();
  run(1.1);
  for (int round = 1; round <= 3; ++round) {
    ASSERT_EQ(sdk().onscreen(), adsdk::Onscreen::kConsent) << "round " << round;
    // The first form is load 1 and each dismissal adds one, so the three rounds see 1, 2 and 3 and
    // leave a fourth form on screen.
    EXPECT_EQ(sdk().consent_form_loads(), round);
    ASSERT_TRUE(sdk().user_dismiss_consent());
    run(0.6);
  }
  ASSERT_TRUE(sdk().user_accept_consent());
  run(0.6);
  // Four forms were shown; accepting the fourth loads a fifth, which is not shown.
  EXPECT_EQ(sdk().consent_form_loads(), 5);
  EXPECT_EQ(sdk().onscreen(), adsdk::Onscreen::kNone);
}

}  // namespace
}  // namespace ads_test
