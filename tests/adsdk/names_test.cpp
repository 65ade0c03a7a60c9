// The SDK's value types: names that scenarios and log lines use, sizes and error texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/ad_format.h"
#include "adsdk/ad_position.h"
#include "adsdk/ad_size.h"
#include "adsdk/consent_types.h"
#include "adsdk/response_info.h"
#include "adsdk/simulator_settings.h"
#include "adsdk/thread_mode.h"

namespace adsdk {
namespace {

// Pins the fixed words, numbers and texts of the SDK's value types, so that a changed enum value,
// spelling or message fails here. Most tests walk a table or a short run of literals, checking
// conversions to text, parsing back, and the refusal of near misses, which parsers report as
// nullopt. The banner size and error text tests compare computed values with literals instead.
// Only the last test touches state outside itself, an environment variable, so it runs under a
// fixture that saves and restores it.
struct PositionCase {
  AdPosition position;
  int value;
  const char* name;
};

TEST(AdPositionTest, ValuesAndNamesRoundTrip) {
  const PositionCase cases[] = {
      {AdPosition::kTop, 0, "top"},
      {AdPosition::kBottom, 1, "bottom"},
      {AdPosition::kTopLeft, 2, "top-left"},
      {AdPosition::kTopRight, 3, "top-right"},
      {AdPosition::kBottomLeft, 4, "bottom-left"},
      {AdPosition::kBottomRight, 5, "bottom-right"},
      {AdPosition::kCenter, 6, "centre"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.position), c.value);
    EXPECT_EQ(to_string(c.position), c.name);
    EXPECT_EQ(parse_ad_position(c.name), c.position);
    // The parser takes the decimal value as well as the name: "4" and "bottom-left" both give
    // kBottomLeft.
    EXPECT_EQ(parse_ad_position(std::to_string(c.value)), c.position);
  }
}

TEST(AdPositionTest, RejectsUnknownText) {
  // A second spelling accepted on input only; to_string writes "centre", so this one cannot sit in
  // the round-trip table.
  EXPECT_EQ(parse_ad_position("center"), AdPosition::kCenter);
  // "7" is one past the last value, and "33" begins with a valid digit, so the whole text has to
  // match; case and the hyphen count too.
  for (const char* bad : {"", "7", "-1", "Top", "top right", "topright", "33"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_ad_position(bad), std::nullopt);
  }
}

TEST(AdSizeTest, NamedSizes) {
  EXPECT_EQ(AdSize::banner(), (AdSize{320, 50, AdSizeKind::kBanner}));
  EXPECT_EQ(AdSize::medium_rectangle(), (AdSize{300, 250, AdSizeKind::kMediumRectangle}));
}

struct AdaptiveCase {
  ScreenSize screen;
  int requested_width;
  int width;
  int height;
};

// The expected height is 15% of the screen's height held between 50 and 90: 720 gives 108, cut to
// 90; 360 gives 54; 240 gives 36, raised to 50. The requested width does not alter it, as the 400
// row shows, and a width of 0 acts like kFullWidth.
TEST(AdSizeTest, AnchoredAdaptiveFollowsTheScreen) {
  const AdaptiveCase cases[] = {
      {{1280, 720}, AdSize::kFullWidth, 1280, 90},  // landscape default: tall screen caps at 90
      {{720, 1280}, AdSize::kFullWidth, 720, 90},   // portrait
      {{640, 360}, AdSize::kFullWidth, 640, 54},    // 15% of a short screen
      {{320, 240}, AdSize::kFullWidth, 320, 50},    // never below a standard banner
      {{1280, 720}, 400, 400, 90},                  // an explicit width
      {{1280, 720}, 5000, 1280, 90},                // no wider than the screen
      {{1280, 720}, 0, 1280, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) +
                 " w=" + std::to_string(c.requested_width));
    const AdSize size = AdSize::anchored_adaptive(c.screen, c.requested_width);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.kind, AdSizeKind::kAnchoredAdaptive);
  }
}

TEST(ErrorTextTest, TextFormsUsedInLogLines) {
  EXPECT_EQ(LoadAdError(kNoFill).to_string(), "Code: 3, Message: No fill.");
  EXPECT_EQ(LoadAdError(kNetworkError).to_string(), "Code: 2, Message: Network error.");
  EXPECT_EQ(AdError(kShowFailed).message(), "Ad failed to show.");
  EXPECT_EQ(AdError(kShowFailed).domain(), "adsdk");
  // The domain "elsewhere" is left out of the text form, which holds only code and message.
  EXPECT_EQ(AdError(7, "Odd.", "elsewhere").to_string(), "Code: 7, Message: Odd.");
  // A form error's text is its message alone, without the code.
  EXPECT_EQ((FormError{kFormErrorInjected, "consent server down"}).to_string(),
            "consent server down");
  EXPECT_EQ((ResponseInfo{"sim-17", "adsdk.MobileAds"}).to_string(),
            "ResponseId: sim-17, Adapter: adsdk.MobileAds");
}

TEST(NamesTest, OnscreenNamesMatchTheScenarioWords) {
  const std::pair<Onscreen, const char*> cases[] = {
      {Onscreen::kNone, "none"},         {Onscreen::kInterstitial, "interstitial"},
      {Onscreen::kRewarded, "rewarded"}, {Onscreen::kRewardedInterstitial, "rewardedinterstitial"},
      {Onscreen::kAppOpen, "appopen"},   {Onscreen::kConsent, "consent"},
  };
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(to_string(value), name);
    EXPECT_EQ(parse_onscreen(name), value);
  }
  // An unknown word gives nullopt, not kNone, so a mistyped word stays distinct from "none".
  EXPECT_EQ(parse_onscreen("banner"), std::nullopt);
  EXPECT_EQ(onscreen_of(AdFormat::kBanner), Onscreen::kNone);
  EXPECT_EQ(onscreen_of(AdFormat::kAppOpen), Onscreen::kAppOpen);
}

TEST(NamesTest, SettingWords) {
  EXPECT_EQ(parse_close_order("closed-first"), CloseOrder::kClosedFirst);
  EXPECT_EQ(parse_close_order("resume-first"), CloseOrder::kResumeFirst);
  // A prefix of a valid word is refused.
  EXPECT_EQ(parse_close_order("resume"), std::nullopt);
  EXPECT_EQ(parse_consent_step("update"), ConsentStep::kUpdate);
  EXPECT_EQ(parse_consent_step("load"), ConsentStep::kLoad);
  EXPECT_EQ(parse_consent_step("show"), ConsentStep::kShow);
  EXPECT_EQ(parse_consent_step("dismiss"), std::nullopt);
  EXPECT_EQ(parse_thread_mode("worker"), ThreadMode::kWorker);
  EXPECT_EQ(parse_thread_mode("main"), ThreadMode::kMain);
  EXPECT_EQ(parse_thread_mode("free"), ThreadMode::kFree);
  EXPECT_EQ(parse_thread_mode("Worker"), std::nullopt);
  for (ThreadMode m : {ThreadMode::kMain, ThreadMode::kWorker, ThreadMode::kFree})
    EXPECT_EQ(parse_thread_mode(to_string(m)), m);
}

// Restores the variable so the suite's own setting (the thread-sanitizer run sets it) survives.
class ThreadModeEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the setenv calls in the test may invalidate the pointer getenv
    // returned.
    if (const char* v = std::getenv(kVar)) saved_ = v;
  }
  void TearDown() override {
    if (saved_) {
      setenv(kVar, saved_->c_str(), 1);
    } else {
      // A variable that was unset must be removed again; setting it to "" would leave it present
      // but empty.
      unsetenv(kVar);
    }
  }
  static constexpr const char* kVar = "TRUCKGAME_SDK_THREAD";
  // Empty optional means the variable was unset; an empty string means it was set to nothing.
  std::optional<std::string> saved_;
};

TEST_F(ThreadModeEnvTest, DefaultModeReadsTheEnvironment) {
  const std::pair<const char*, ThreadMode> cases[] = {
      {"worker", ThreadMode::kWorker}, {"free", ThreadMode::kFree},    {"main", ThreadMode::kMain},
      {"", ThreadMode::kMain},         {"workers", ThreadMode::kMain},
  };
  // The variable changes between calls, so default_thread_mode has to read it afresh: a value
  // cached from "worker" would fail at "free". Empty or unknown words fall back to kMain.
  for (const auto& [value, mode] : cases) {
    SCOPED_TRACE(value);
    setenv(kVar, value, 1);
    EXPECT_EQ(default_thread_mode(), mode);
  }
  // The loop leaves "workers" set, so the unset case needs an explicit removal.
  unsetenv(kVar);
  EXPECT_EQ(default_thread_mode(), ThreadMode::kMain);
}

}  // namespace
}  // namespace adsdk
