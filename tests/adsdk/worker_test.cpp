// Worker-thread completions: built and posted off the main thread, delivered on it, in the same
// order as main-thread completions. The thread-sanitizer run checks these for races.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/consent.h"
#include "adsdk/mobile_ads.h"
#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;

// A busy mix of requests of every kind, with faults; returns the callback trace.
std::vector<std::string> run_mixed_script(Harness& h) {
  std::vector<std::string> trace;
  h.sim.set_fill("*", "FNDE");
  h.sim.set_fill("ban", "NF");
  auto banner = BannerView::create(h.sim, "ban", AdSize::banner(), AdPosition::kTop);
  banner->on_loaded = [&] {
    trace.push_back("banner loaded " + banner->response_info()->response_id);
  };
  banner->on_load_failed = [&](const LoadAdError& e) {
    trace.push_back("banner failed " + e.message());
  };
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
    MobileAds::initialize(h.sim, [&](const InitializationStatus& s) {
      trace.push_back("init " + s.adapter_status_map().at(0).class_name);
    });
    ConsentInformation::update(h.sim, {}, [&](std::optional<FormError> e) {
      trace.push_back(e ? "consent error" : "consent updated");
    });
    h.frame();
  }
  h.run_for(1.0);
  return trace;
}

TEST(WorkerTest, SameCallbacksInTheSameOrderAsOnTheMainThread) {
  Harness on_main(ThreadMode::kMain);
  Harness on_worker(ThreadMode::kWorker);
  const auto expected = run_mixed_script(on_main);
  const auto got = run_mixed_script(on_worker);
  EXPECT_EQ(got, expected);
  // 4 rounds of: inter (D twice on round 3), banner, rewint (D twice), init, consent; E delivers
  // one empty completion.
  EXPECT_EQ(expected.size(), 4u * 5u + 2u);
}

TEST(WorkerTest, CompletionsArePostedFromTheWorkerAndRunOnTheMainThread) {
  Harness h(ThreadMode::kWorker);
  const auto main_id = std::this_thread::get_id();
  std::thread::id ran_on;
  std::shared_ptr<RewardedAd> got;
  RewardedAd::load(h.sim, "r", {}, [&](std::shared_ptr<RewardedAd> ad, auto) {
    ran_on = std::this_thread::get_id();
    got = std::move(ad);
  });
  h.run_for(0.5);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(ran_on, main_id);
  const auto posters = h.host.posting_threads();
  ASSERT_EQ(posters.size(), 1u);
  EXPECT_NE(posters[0], main_id);
  EXPECT_TRUE(got->can_show());
}

TEST(WorkerTest, UserActionsStillPostFromTheMainThread) {
  Harness h(ThreadMode::kWorker);
  std::shared_ptr<InterstitialAd> ad;
  InterstitialAd::load(h.sim, "i", {}, [&](auto a, auto) { ad = a; });
  h.run_for(0.5);
  ASSERT_NE(ad, nullptr);
  ad->show();
  h.sim.user_close();
  const auto posters = h.host.posting_threads();
  ASSERT_EQ(posters.size(), 4u);  // load (worker); opened, closed, resume (main)
  EXPECT_NE(posters[0], std::this_thread::get_id());
  for (std::size_t i = 1; i < posters.size(); ++i)
    EXPECT_EQ(posters[i], std::this_thread::get_id());
}

TEST(WorkerTest, ModeCanChangeBetweenFrames) {
  Harness h(ThreadMode::kMain);
  int done = 0;
  auto count = [&](auto, auto) { ++done; };
  InterstitialAd::load(h.sim, "a", {}, count);
  h.sim.set_thread_mode(ThreadMode::kWorker);
  EXPECT_EQ(h.sim.thread_mode(), ThreadMode::kWorker);
  InterstitialAd::load(h.sim, "b", {}, count);
  h.run_for(0.5);
  h.sim.set_thread_mode(ThreadMode::kMain);
  InterstitialAd::load(h.sim, "c", {}, count);
  h.run_for(0.5);
  EXPECT_EQ(done, 3);
  const auto posters = h.host.posting_threads();
  ASSERT_EQ(posters.size(), 3u);
  EXPECT_NE(posters[0], std::this_thread::get_id());  // "a" was due while the worker ran
  EXPECT_EQ(posters[2], std::this_thread::get_id());
}

}  // namespace
}  // namespace adsdk
