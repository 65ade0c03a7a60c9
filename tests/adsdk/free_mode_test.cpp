// Free-mode completions: built on the worker while frames go on, posted from there whenever they
// are done, never later than kFreeLagSeconds after they were due, and nothing they hold is
// released off the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "adsdk/consent.h"
#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::FakeHost;
using testing::Harness;

// A host whose worker-side posts wait until the test opens the gate, so the test decides when
// the worker may finish.
class GatedHost : public FakeHost {
 public:
  void post_to_main(std::function<void()> action) override {
    if (std::this_thread::get_id() != main_) {
      std::unique_lock lock(gate_mu_);
      ++waiting_;
      gate_cv_.notify_all();
      gate_cv_.wait(lock, [&] { return open_; });
    }
    FakeHost::post_to_main(std::move(action));
  }
  void open() {
    std::lock_guard lock(gate_mu_);
    open_ = true;
    gate_cv_.notify_all();
  }
  // Returns once the worker is held at the gate.
  void wait_for_worker() {
    std::unique_lock lock(gate_mu_);
    gate_cv_.wait(lock, [&] { return waiting_ > 0; });
  }

 private:
  const std::thread::id main_ = std::this_thread::get_id();
  std::mutex gate_mu_;
  std::condition_variable gate_cv_;
  bool open_ = false;
  int waiting_ = 0;
};

struct GatedHarness {
  GatedHarness() : sim(host, testing::settings_for(ThreadMode::kFree)) {}
  void frame() {
    host.advance(1.0 / 60.0);
    sim.pump();
    host.run_posted();
  }
  GatedHost host;
  Simulator sim;
};

TEST(FreeModeTest, FramesRunWhileTheWorkerHoldsACompletion) {
  GatedHarness h;
  h.sim.set_latency(0);
  std::shared_ptr<InterstitialAd> got;
  InterstitialAd::load(h.sim, "i", {}, [&](auto ad, auto) { got = ad; });
  h.frame();  // due: handed to the worker, which stops at the gate
  h.host.wait_for_worker();
  // Well inside the lag: the frames go on without the result.
  for (int i = 0; i < 10; ++i) h.frame();
  EXPECT_EQ(got, nullptr);
  h.host.open();
  for (int i = 0; i < 5 && !got; ++i) h.frame();
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->can_show());
}

TEST(FreeModeTest, AFrameWaitsForACompletionThatIsLate) {
  GatedHarness h;
  h.sim.set_latency(0);
  bool got = false;
  InterstitialAd::load(h.sim, "i", {}, [&](auto, auto) { got = true; });
  h.frame();
  h.host.wait_for_worker();
  // The gate opens a while later, off the main thread, when the frames have long reached the lag.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h.host.open();
  });
  int frames = 0;
  while (!got && frames < 60) {
    h.frame();
    ++frames;
  }
  opener.join();
  EXPECT_TRUE(got);
  // Handed over at frame 0; the frame a quarter second later waited and delivered it.
  EXPECT_EQ(frames, 15);
}

// A busy mix of requests of every kind, with faults; returns the callback trace.
std::vector<std::string> run_mixed_script(Harness& h) {
  std::vector<std::string> trace;
  h.sim.set_fill("*", "FNDE");
  h.sim.set_fill("ban", "NF");
  auto banner = BannerView::create(h.sim, "ban", AdSize::banner(), AdPosition::kTop);
  banner->on_loaded = [&] { trace.push_back("banner loaded"); };
  banner->on_load_failed = [&](const LoadAdError& e) { trace.push_back("banner " + e.message()); };
  auto note = [&](std::string what) {
    return [&trace, what](auto ad, std::optional<LoadAdError> e) {
      trace.push_back(what + (ad ? " ad " + ad->response_info().response_id : " none") +
                      (e ? " " + e->message() : ""));
    };
  };
  for (int round = 0; round < 4; ++round) {
    InterstitialAd::load(h.sim, "i", {}, note("inter"));
    banner->load_ad({});
    RewardedInterstitialAd::load(h.sim, "ri", {}, note("rewint"));
    MobileAds::initialize(h.sim, [&](const InitializationStatus&) { trace.push_back("init"); });
    ConsentInformation::update(h.sim, {}, [&](std::optional<FormError> e) {
      trace.push_back(e ? "consent error" : "consent updated");
    });
    h.frame();
  }
  // Past every due time plus the lag: all delivered.
  h.run_for(1.0);
  return trace;
}

TEST(FreeModeTest, EveryCompletionArrivesInRequestOrder) {
  Harness on_main(ThreadMode::kMain);
  const auto expected = run_mixed_script(on_main);
  for (int run = 0; run < 20; ++run) {
    Harness free(ThreadMode::kFree);
    EXPECT_EQ(run_mixed_script(free), expected) << "run " << run;
    const auto posters = free.host.posting_threads();
    ASSERT_FALSE(posters.empty());
    EXPECT_NE(posters.front(), std::this_thread::get_id());
  }
}

// Notes the thread it dies on.
struct Probe {
  Probe(std::vector<std::thread::id>& deaths, std::mutex& mu) : deaths(deaths), mu(mu) {}
  ~Probe() {
    std::lock_guard lock(mu);
    deaths.push_back(std::this_thread::get_id());
  }
  std::vector<std::thread::id>& deaths;
  std::mutex& mu;
};

// A host whose worker-side post returns only once the main thread has run what it posted: the
// main thread is then done with its copies while the worker still holds the completion.
class LockstepHost : public FakeHost {
 public:
  void post_to_main(std::function<void()> action) override {
    FakeHost::post_to_main(std::move(action));
    if (std::this_thread::get_id() == main_) return;
    std::unique_lock lock(mu_);
    const long mine = ++posted_;
    cv_.wait_for(lock, std::chrono::milliseconds(500), [&] { return ran_ >= mine; });
  }
  void run() {
    long posted;
    {
      std::lock_guard lock(mu_);
      posted = posted_;
    }
    run_posted();
    std::lock_guard lock(mu_);
    ran_ = posted;
    cv_.notify_all();
  }

 private:
  const std::thread::id main_ = std::this_thread::get_id();
  std::mutex mu_;
  std::condition_variable cv_;
  long posted_ = 0, ran_ = 0;
};

TEST(FreeModeTest, WhatACompletionHeldIsReleasedOnTheMainThread) {
  std::vector<std::thread::id> deaths;
  std::mutex mu;
  {
    LockstepHost host;
    Simulator sim(host, testing::settings_for(ThreadMode::kFree));
    sim.set_latency(0);
    sim.set_fill("*", "FND");
    for (int i = 0; i < 30; ++i) {
      // The only owner of each probe is a completion's callback; the ads nobody keeps.
      auto probe = std::make_shared<Probe>(deaths, mu);
      InterstitialAd::load(sim, "i", {}, [probe](auto, auto) {});
      ConsentForm::load(sim, [probe](auto, auto) {});
      probe.reset();
      for (int f = 0; f < 3; ++f) {
        host.advance(1.0 / 60.0);
        sim.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        host.run();
      }
    }
    for (int f = 0; f < 30; ++f) {
      host.advance(1.0 / 60.0);
      sim.pump();
      host.run();
    }
    std::lock_guard lock(mu);
    EXPECT_EQ(deaths.size(), 30u);
  }
  for (const auto& id : deaths) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(FreeModeTest, ChangingTheModeDeliversWhatTheWorkerWasGiven) {
  GatedHarness h;
  h.sim.set_latency(0);
  int done = 0;
  InterstitialAd::load(h.sim, "a", {}, [&](auto, auto) { ++done; });
  h.frame();
  h.host.wait_for_worker();
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    h.host.open();
  });
  h.sim.set_thread_mode(ThreadMode::kMain);  // returns once "a" is posted
  opener.join();
  h.host.run_posted();
  EXPECT_EQ(done, 1);
  InterstitialAd::load(h.sim, "b", {}, [&](auto, auto) { ++done; });
  h.frame();
  EXPECT_EQ(done, 2);
}

TEST(FreeModeTest, AStoppedWorkerPostsNothingMore) {
  FakeHost host;
  Simulator sim(host, testing::settings_for(ThreadMode::kFree));
  for (int i = 0; i < 50; ++i) InterstitialAd::load(sim, "i", {}, [](auto, auto) {});
  host.advance(0.5);
  sim.pump();
  sim.stop_worker();
  const std::size_t posted = host.queued();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(host.queued(), posted);
  EXPECT_EQ(sim.thread_mode(), ThreadMode::kMain);
  // Later requests complete on the main thread.
  bool done = false;
  InterstitialAd::load(sim, "i", {}, [&](auto, auto) { done = true; });
  host.advance(0.5);
  sim.pump();
  host.run_posted();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace adsdk
