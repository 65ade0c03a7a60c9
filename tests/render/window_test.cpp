// The window loop's cost: frame pacing against a simulated clock (the limiter holds the display's
// rate whatever the frames cost, vsync is trusted only while the swaps really wait), the loop on
// SDL's off-screen driver (paced, and never piling frames up), F11, and the world drawn only
// where it shows.
#include "render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/fake_host.h"
#include "adsdk/simulator.h"
#include "app/screenshot.h"
#include "render/frame_pacer.h"
#include "support/test_engine.h"

namespace {

using render::FramePacer;
using render::PaceMode;

// Runs `frames` frames, each costing what `work(i)` says (for vsync, the wait in the swap is part
// of it), sleeping as the pacer says; returns when each frame started.
template <class Work>
std::vector<double> simulate(FramePacer& pacer, int frames, Work work) {
  std::vector<double> starts;
  double t = 0;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(t);
    t += work(i);
    const double sleep = pacer.frame_done(t);
    EXPECT_GE(sleep, 0);
    t += sleep;
  }
  return starts;
}

double rate_over(const std::vector<double>& starts, std::size_t from) {
  return static_cast<double>(starts.size() - 1 - from) / (starts.back() - starts[from]);
}

TEST(FramePacer, DisplayRateFallsBackToSixtyWhenUnknownOrImplausible) {
  struct Case {
    int reported;
    double rate;
  };
  for (const Case& c : {Case{0, 60}, Case{-1, 60}, Case{1, 60}, Case{23, 60}, Case{24, 24},
                        Case{59, 59}, Case{144, 144}, Case{500, 500}, Case{1000, 60}})
    EXPECT_EQ(FramePacer::display_rate(c.reported), c.rate) << c.reported;
}

TEST(FramePacer, LimiterHoldsTheDisplayRateWhateverAFastFrameCosts) {
  for (const double rate : {60.0, 144.0})
    for (const double work : {0.0005, 0.004, 0.012}) {
      if (work >= 1 / rate) continue;
      FramePacer pacer(PaceMode::kLimiter, rate);
      const auto starts = simulate(pacer, 240, [&](int) { return work; });
      EXPECT_NEAR(rate_over(starts, 1), rate, rate * 0.01)
          << rate << " Hz, " << work << " s a frame";
      for (std::size_t i = 2; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1 / rate, 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, LimiterDoesNotRushToMakeUpForSlowFrames) {
  FramePacer pacer(PaceMode::kLimiter, 60);
  // Half a second of 40 ms frames, then cheap ones again: no burst of back-to-back frames after.
  const auto starts = simulate(pacer, 120, [](int i) { return i < 12 ? 0.040 : 0.001; });
  for (std::size_t i = 14; i < starts.size(); ++i)
    EXPECT_GT(starts[i] - starts[i - 1], 0.5 / 60)
        << "frame " << i << " came too soon after a slow stretch";
  EXPECT_NEAR(rate_over(starts, 20), 60, 0.6);
}

TEST(FramePacer, VsyncThatWaitsIsTrustedAndAddsNoSleep) {
  FramePacer pacer(PaceMode::kVsync, 60);
  // Each swap returns at the next refresh; now and then one returns early (a queued flip).
  double t = 0;
  for (int i = 0; i < 600; ++i) {
    t += i % 5 == 0 ? 0.004 : 1.0 / 60;
    EXPECT_EQ(pacer.frame_done(t), 0) << "frame " << i;
  }
  EXPECT_EQ(pacer.mode(), PaceMode::kVsync);
  EXPECT_FALSE(pacer.fell_back());
}

TEST(FramePacer, VsyncThatDoesNotWaitHandsOverToTheLimiter) {
  FramePacer pacer(PaceMode::kVsync, 60);
  // The driver took the swap interval, but every swap returns at once: 2 ms frames.
  const auto starts = simulate(pacer, 300, [](int) { return 0.002; });
  EXPECT_TRUE(pacer.fell_back());
  EXPECT_EQ(pacer.mode(), PaceMode::kLimiter);
  // Within the probe, then at the display's rate.
  EXPECT_LE(pacer.rate_hz(), 60);
  EXPECT_NEAR(rate_over(starts, FramePacer::kProbeFrames + 2), 60, 0.6);
}

TEST(FramePacer, SlowFramesUnderVsyncAreNotMistakenForBrokenVsync) {
  FramePacer pacer(PaceMode::kVsync, 60);
  // A heavy scene at 30 fps: slower than the display, never faster.
  simulate(pacer, 300, [](int) { return 1.0 / 30; });
  EXPECT_EQ(pacer.mode(), PaceMode::kVsync);
}

TEST(FramePacer, UncappedNeverSleeps) {
  FramePacer pacer(PaceMode::kUncapped, 60);
  double t = 0;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pacer.frame_done(t += 0.001), 0);
}

// The loop on SDL's off-screen driver, where no swap ever waits: capped, it draws about the
// display's rate; uncapped it would draw as fast as the renderer goes (hundreds a second here).
TEST(WindowLoop, OffscreenDriverIsPacedToTheDisplayRate) {
  testing_support::TestEngine engine;
  adsdk::testing::FakeHost host;
  adsdk::Simulator sdk(host);
  render::FrontendOptions options;
  options.offscreen = true;
  options.sound = false;
  options.width = 320;
  options.height = 180;
  auto opened = render::Frontend::create(*engine, sdk, options);
  ASSERT_TRUE(opened.ok()) << opened.message();
  const std::unique_ptr<render::Frontend> front = std::move(opened).value();
  EXPECT_TRUE(front->offscreen());
  const render::WindowRun run = render::run_window(*front, {.seconds = 1.0, .frame_cap = true});
  EXPECT_EQ(run.pacing, PaceMode::kLimiter);
  const double fps = static_cast<double>(run.frames) / run.seconds;
  const double rate = FramePacer::display_rate(front->display_refresh_hz());
  // Never faster than the display; slower only as far as a busy machine makes it (a limiter that
  // slept a period too many would halve the rate).
  EXPECT_LT(fps, rate * 1.05);
  EXPECT_GT(fps, rate * 0.6);
}

}  // namespace

namespace {

TEST(WindowKeys, F11TogglesFullScreenAndBack) {
  testing_support::TestEngine engine;
  adsdk::testing::FakeHost host;
  adsdk::Simulator sdk(host);
  render::FrontendOptions options;
  options.offscreen = true;
  options.sound = false;
  auto opened = render::Frontend::create(*engine, sdk, options);
  ASSERT_TRUE(opened.ok()) << opened.message();
  const std::unique_ptr<render::Frontend> front = std::move(opened).value();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  ASSERT_FALSE(front->fullscreen());
  front->handle_event(e);
  EXPECT_TRUE(front->fullscreen());
  // Held down, the key repeats: that is not another press.
  e.key.repeat = 1;
  front->handle_event(e);
  EXPECT_TRUE(front->fullscreen());
  e.key.repeat = 0;
  front->handle_event(e);
  EXPECT_FALSE(front->fullscreen());
}

}  // namespace

namespace {

long resident_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Uncapped on the off-screen driver, whose swap never waits: the frames must still not pile up
// behind the loop (they once grew the process by gigabytes in seconds).
TEST(WindowLoop, OffscreenFramesDoNotPileUpEvenUncapped) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's quarantine keeps freed memory resident";
#endif
  render::FrontendOptions front;
  front.offscreen = true;
  front.sound = false;
  auto created = app::ShotSession::create({}, front);
  ASSERT_TRUE(created.ok()) << created.message();
  const std::unique_ptr<app::ShotSession> session = std::move(created).value();
  const engine::Status staged = session->stage("menu");
  ASSERT_TRUE(staged.ok()) << staged.message();
  render::run_window(session->front(), {.seconds = 0.5, .frame_cap = false});  // warm up
  const long before = resident_kb();
  const render::WindowRun run =
      render::run_window(session->front(), {.seconds = 3, .frame_cap = false});
  const long grown = resident_kb() - before;
  EXPECT_EQ(run.pacing, PaceMode::kUncapped);
  EXPECT_LT(grown, 40 * 1024) << run.frames << " frames grew the process by " << grown << " kB";
}

}  // namespace

namespace {

// The world is drawn only where it shows: under the menu's opaque background and a full-screen
// ad's card it is skipped (a whole screen of fragments a frame), behind the consent form's dimmed
// backdrop and in play it is drawn.
TEST(WindowDraw, TheWorldIsDrawnOnlyWhereItShows) {
  struct Case {
    const char* screen;
    bool drawn;
  };
  for (const Case& c : {Case{"boot", true}, Case{"consent", true}, Case{"menu", false},
                        Case{"gameplay:1", true}, Case{"interstitial", false}}) {
    render::FrontendOptions front;
    front.offscreen = true;
    front.sound = false;
    auto created = app::ShotSession::create({}, front);
    ASSERT_TRUE(created.ok()) << created.message();
    const std::unique_ptr<app::ShotSession> session = std::move(created).value();
    const engine::Status staged = session->stage(c.screen);
    ASSERT_TRUE(staged.ok()) << c.screen << ": " << staged.message();
    session->shoot(2);
    EXPECT_EQ(session->front().world_drawn(), c.drawn) << c.screen;
  }
}

}  // namespace
