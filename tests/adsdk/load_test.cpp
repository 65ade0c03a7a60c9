// Load requests of every kind through the simulator: fill script, latency, network, records, and
// the adapter map. Each case runs with main-thread and with worker-thread completions.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;

// What one load completion brought.
struct Delivery {
  std::shared_ptr<InterstitialAd> ad;
  // Ad and error can both be absent: that is the empty completion the letter E produces.
  std::optional<LoadAdError> error;
};

// Each test gets a new simulator in the given thread mode, so response ids and request numbers
// start afresh. The expectations are the same for both modes, which makes the thread that posts a
// completion invisible to the caller.
class LoadTest : public ::testing::TestWithParam<ThreadMode> {
 protected:
  LoadTest() : h_(GetParam()) {}

  // Starts a request and returns the list its completions will fill. The list is empty until
  // frames have run, and it gets two entries when a fill is delivered twice.
  std::vector<Delivery>& load(const std::string& unit) {
    auto& out = deliveries_.emplace_back();
    InterstitialAd::load(h_.sim, unit, AdRequest{},
                         [&out](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> e) {
                           out.push_back({std::move(ad), std::move(e)});
                         });
    return out;
  }

  Harness h_;
  std::deque<std::vector<Delivery>> deliveries_;  // one list per request; a deque keeps them put
};

TEST_P(LoadTest, CompletesAfterTheLatencyNotBefore) {
  auto& got = load("u");
  // 29 frames bring the clock to about 0.483 s, one frame short of the 0.5 s latency.
  h_.run_for(29.0 / 60.0);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(h_.sim.pending(), 1u);
  h_.frame();  // 30 frames: 0.5 s of real time
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0].ad, nullptr);
  EXPECT_FALSE(got[0].error);
  EXPECT_TRUE(got[0].ad->can_show());
  EXPECT_EQ(got[0].ad->unit_id(), "u");
  EXPECT_EQ(got[0].ad->format(), AdFormat::kInterstitial);
  EXPECT_EQ(got[0].ad->response_info().to_string(), "ResponseId: sim-1, Adapter: adsdk.MobileAds");
  EXPECT_EQ(h_.sim.pending(), 0u);
}

// A request keeps the latency in force when it was made: "a" is due at 0.5 s and "b" at 2.0 s,
// though both are asked at time 0.
TEST_P(LoadTest, LatencyIsASettingThatAppliesToNewRequests) {
  auto& slow = load("a");
  ASSERT_TRUE(h_.sim.set_latency(2.0));
  auto& slower = load("b");
  // A negative latency is refused and the old value stays, while zero, further down, is valid.
  EXPECT_FALSE(h_.sim.set_latency(-1.0));
  EXPECT_DOUBLE_EQ(h_.sim.latency(), 2.0);
  h_.run_for(0.5);
  EXPECT_EQ(slow.size(), 1u);
  EXPECT_TRUE(slower.empty());
  h_.run_for(1.5);
  EXPECT_EQ(slower.size(), 1u);

  ASSERT_TRUE(h_.sim.set_latency(0));
  auto& instant = load("c");
  h_.settle();  // due at once: the next pump delivers it
  EXPECT_EQ(instant.size(), 1u);
}

// Whether there is an ad and which error text comes with it must hold for each delivery of the
// case, not just the first.
struct OutcomeCase {
  const char* pattern;
  std::size_t deliveries;
  bool has_ad;
  std::optional<std::string> error_text;
  LoadOutcome recorded;
};

TEST_P(LoadTest, FillLettersDecideTheCompletion) {
  const OutcomeCase cases[] = {
      {"F", 1, true, std::nullopt, LoadOutcome::kFill},
      {"N", 1, false, "Code: 3, Message: No fill.", LoadOutcome::kNoFill},
      {"E", 1, false, std::nullopt, LoadOutcome::kEmpty},
      {"D", 2, true, std::nullopt, LoadOutcome::kDouble},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // A unit per letter keeps the cases apart, since the simulator and its patterns live on
    // through the loop.
    const std::string unit = std::string("unit-") + c.pattern;
    ASSERT_TRUE(h_.sim.set_fill(unit, c.pattern));
    auto& got = load(unit);
    h_.run_for(0.5);
    ASSERT_EQ(got.size(), c.deliveries);
    for (const auto& d : got) {
      EXPECT_EQ(d.ad != nullptr, c.has_ad);
      // Turning the error into optional text checks in one comparison both that it is absent when
      // expected and what it says otherwise.
      EXPECT_EQ(d.error ? std::optional(d.error->to_string()) : std::nullopt, c.error_text);
    }
    if (c.deliveries == 2) {
      EXPECT_EQ(got[0].ad, got[1].ad);  // the same ad, delivered twice
    }
    ASSERT_FALSE(h_.sim.requests().empty());
    EXPECT_EQ(h_.sim.requests().back().outcome, c.recorded);
  }
}

TEST_P(LoadTest, PatternsArePerUnitWithTheDefaultForTheRest) {
  ASSERT_TRUE(h_.sim.set_fill("*", "NF"));
  ASSERT_TRUE(h_.sim.set_fill("high", "N"));
  std::string seen;
  for (const char* unit : {"high", "other", "high", "other", "other", "third"}) {
    auto& got = load(unit);
    h_.run_for(0.5);
    ASSERT_EQ(got.size(), 1u);
    seen += got[0].ad ? 'F' : 'N';
  }
  // In order: high N, other N, high N again as its last letter repeats, other F, other F, and
  // third N because it begins its own run through "*".
  EXPECT_EQ(seen, "NNNFFN");
}

TEST_P(LoadTest, OfflineAtRequestTimeFailsWithANetworkError) {
  // The network is looked at when load is called, so the switch can be flipped between the two
  // requests without running a frame.
  h_.host.set_reachability(Reachability::kNotReachable);
  auto& offline = load("u");
  h_.host.set_reachability(Reachability::kCarrier);  // coming back does not save that request
  auto& online = load("u");
  h_.run_for(0.5);
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_EQ(offline[0].ad, nullptr);
  ASSERT_TRUE(offline[0].error);
  EXPECT_EQ(offline[0].error->code(), kNetworkError.code);
  EXPECT_EQ(offline[0].error->message(), "Network error.");
  ASSERT_EQ(online.size(), 1u);
  EXPECT_NE(online[0].ad, nullptr);
  EXPECT_EQ(h_.sim.requests()[0].outcome, LoadOutcome::kNetworkError);
}

TEST_P(LoadTest, RecordsEveryRequest) {
  h_.run_for(1.0);
  load("inter");
  h_.frame();
  // A null callback is allowed; the request is recorded all the same.
  RewardedAd::load(h_.sim, "rew", {}, nullptr);
  auto banner = BannerView::create(h_.sim, "ban", AdSize::banner(), AdPosition::kTop);
  banner->load_ad({});
  AppOpenAd::load(h_.sim, "inter", {}, nullptr);
  // Requests are recorded when they are made, so all four are here although none has completed
  // yet.
  const auto& r = h_.sim.requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].unit, "inter");
  EXPECT_EQ(r[0].format, AdFormat::kInterstitial);
  // The clock is a sum of many steps of 1/60, so the times are compared with a small tolerance.
  EXPECT_NEAR(r[0].real_time, 1.0, 1e-9);
  EXPECT_EQ(r[1].format, AdFormat::kRewarded);
  EXPECT_NEAR(r[1].real_time, 1.0 + 1.0 / 60, 1e-9);
  EXPECT_EQ(r[2].format, AdFormat::kBanner);
  EXPECT_EQ(r[3].format, AdFormat::kAppOpen);
  // Sequence numbers start at 1, so the fourth request has number 4 at index 3.
  EXPECT_EQ(r[3].seq, 4u);
  // The count goes by unit alone: the interstitial and the app-open request share "inter".
  EXPECT_EQ(h_.sim.requests("inter"), 2);
  EXPECT_EQ(h_.sim.requests("ban"), 1);
  EXPECT_EQ(h_.sim.requests("nothing"), 0);
  h_.run_for(1.0);  // a completion nobody listens to is fine
  EXPECT_EQ(h_.sim.pending(), 0u);
}

// "first" is due at 1.0 s and the others at 0.25 s. Sorting by due time would put "first" last, so
// this pins the order to that of the requests.
TEST_P(LoadTest, DueCompletionsArriveInRequestOrder) {
  ASSERT_TRUE(h_.sim.set_latency(1.0));
  std::vector<std::string> order;
  RewardedAd::load(h_.sim, "first", {}, [&](auto, auto) { order.push_back("first"); });
  ASSERT_TRUE(h_.sim.set_latency(0.25));
  InterstitialAd::load(h_.sim, "second", {}, [&](auto, auto) { order.push_back("second"); });
  MobileAds::initialize(h_.sim, [&](const InitializationStatus&) { order.push_back("init"); });
  AppOpenAd::load(h_.sim, "third", {}, [&](auto, auto) { order.push_back("third"); });
  // One long step: all four are due in the same pump, and go in the order they were asked.
  h_.host.advance(2.0);
  // The queue is drained right after this, so with worker completions too the pump may return only
  // once all four are posted.
  EXPECT_EQ(h_.sim.pump(), 4u);
  h_.host.run_posted();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "init", "third"}));
}

TEST_P(LoadTest, InitializationReportsTheSdksOwnEntryByDefault) {
  std::optional<InitializationStatus> status;
  MobileAds::initialize(h_.sim, [&](const InitializationStatus& s) { status = s; });
  // Initialization waits for the same latency as a load: 24 frames are too few, and the next 6
  // reach 0.5 s.
  h_.run_for(0.4);
  EXPECT_FALSE(status);
  h_.run_for(0.1);
  ASSERT_TRUE(status);
  ASSERT_EQ(status->adapter_status_map().size(), 1u);
  const AdapterStatus& own = status->adapter_status_map()[0];
  EXPECT_EQ(own.class_name, kSdkAdapterClassName);
  EXPECT_EQ(own.state, AdapterState::kReady);
  EXPECT_EQ(h_.sim.initialize_calls(), 1);
}

TEST_P(LoadTest, InitializationReportsConfiguredAdaptersInOrder) {
  // The default entry vanishes once an adapter is configured, and the order is that of first
  // configuration, not of the names.
  h_.sim.set_adapter({"b.Second", AdapterState::kNotReady, "Timeout"});
  h_.sim.set_adapter({"a.First", AdapterState::kReady, ""});
  h_.sim.set_adapter({"b.Second", AdapterState::kReady, "Recovered"});  // replaces, keeps place
  std::optional<InitializationStatus> status;
  MobileAds::initialize(h_.sim, [&](const InitializationStatus& s) { status = s; });
  h_.run_for(0.5);
  ASSERT_TRUE(status);
  const std::vector<AdapterStatus> expected{{"b.Second", AdapterState::kReady, "Recovered"},
                                            {"a.First", AdapterState::kReady, ""}};
  EXPECT_EQ(status->adapter_status_map(), expected);
  ASSERT_NE(status->find("a.First"), nullptr);
  EXPECT_EQ(status->find(kSdkAdapterClassName), nullptr);  // configured entries replace it

  // Clearing brings back the SDK's own entry instead of leaving an empty list.
  h_.sim.clear_adapters();
  EXPECT_EQ(h_.sim.adapters().at(0).class_name, kSdkAdapterClassName);
}

// The action must not run inside the call, even though the caller is already on the main thread.
TEST_P(LoadTest, RunOnMainThreadPostsForTheNextFrame) {
  int ran = 0;
  MobileAds::run_on_main_thread(h_.sim, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  h_.frame();
  EXPECT_EQ(ran, 1);
}

// The mode's text becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs the names to differ, so to_string has to keep to that for each mode
// listed.
INSTANTIATE_TEST_SUITE_P(BothThreadModes, LoadTest,
                         ::testing::Values(ThreadMode::kMain, ThreadMode::kWorker),
                         [](const auto& info) { return std::string(to_string(info.param)); });

}  // namespace
}  // namespace adsdk
