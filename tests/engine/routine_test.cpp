/*
 * Checks on which frame coroutine routines and delayed calls resume, by stepping a TestEngine a
 * known number of frames and reading what the test components recorded. The expected numbers rest
 * on 60 frames to a second at time scale 1. A test first loads the engine, then sets the time
 * scale and the component's fields, then starts the routine, and only then runs frames, because
 * the routine reads those fields as it goes. The later tests cover what happens to a routine when
 * its object is switched off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Records the frame on which each step of its routine ran.
class Probe : public engine::Component {
 public:
  std::string_view class_name() const override { return "Probe"; }
  std::vector<std::int64_t> marks;
  int waits = 1;
  float seconds = 1.0f;
  bool realtime = false;

  // The loop reads waits, seconds and realtime afresh on each pass, so they have to be set before
  // the routine starts. Each finished wait adds one mark, and an empty list means no wait has
  // ended.
  engine::Routine Waits() {
    for (int i = 0; i < waits; ++i) {
      if (realtime) {
        co_await engine::WaitForSecondsRealtime{seconds};
      } else {
        co_await engine::WaitForSeconds{seconds};
      }
      marks.push_back(engine().time().frame_count());
    }
  }
};

struct WaitCase {
  const char* name;
  float scale;
  float seconds;
  bool realtime;
  // Game time gives seconds / scale * 60: 0.1 s at scale 0.001 lasts 100 real seconds, or 6000
  // frames. Real time leaves the scale out, so 2 s is 120 frames even at 0.0001. A wait of zero
  // still ends on the next frame, not at once.
  std::int64_t frame;  // the frame on which the wait ends
};

class WaitTable : public ::testing::TestWithParam<WaitCase> {};

// Game-time waits stretch with the time scale; real-time waits do not.
TEST_P(WaitTable, EndsOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Probe* probe = nullptr;
  TestEngine e(
      [&](engine::Engine& eng) { probe = &eng.create_object("p").add_component<Probe>(); });
  e.load();
  e->time().set_time_scale(c.scale);
  probe->seconds = c.seconds;
  probe->realtime = c.realtime;
  probe->start_routine(probe->Waits());
  // Stopping one frame short and then running one more pins the end from both sides: for 0.3 s
  // nothing may be marked after frame 17, and frame 18 must mark.
  e.frames(c.frame - 1);
  EXPECT_TRUE(probe->marks.empty()) << "ended early";
  e.frames(1);
  ASSERT_EQ(probe->marks.size(), 1u);
  EXPECT_EQ(probe->marks[0], c.frame);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitTable,
                         ::testing::Values(WaitCase{"game_1", 1.0f, 1.0f, false, 60},
                                           WaitCase{"game_0_3s", 1.0f, 0.3f, false, 18},
                                           WaitCase{"game_0_05s", 1.0f, 0.05f, false, 3},
                                           WaitCase{"game_0_001", 0.001f, 0.1f, false, 6000},
                                           WaitCase{"game_0_0001", 0.0001f, 0.01f, false, 6000},
                                           WaitCase{"real_at_0_0001", 0.0001f, 2.0f, true, 120},
                                           WaitCase{"zero_wait_next_frame", 1.0f, 0.0f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A countdown of 45 one-second waits ends on frame 2700 exactly: time is kept in whole ticks.
TEST(Routine, ConsecutiveWaitsDoNotDrift) {
  Probe* probe = nullptr;
  TestEngine e(
      [&](engine::Engine& eng) { probe = &eng.create_object("p").add_component<Probe>(); });
  e.load();
  probe->waits = 45;
  probe->start_routine(probe->Waits());
  e.frames(2700);
  ASSERT_EQ(probe->marks.size(), 45u);
  EXPECT_EQ(probe->marks.back(), 2700);
  // Each mark is checked, not just the last, so an error that cancels out later still shows: the
  // first is due on frame 60, the second on 120.
  for (std::size_t i = 0; i < probe->marks.size(); ++i)
    EXPECT_EQ(probe->marks[i], 60 * static_cast<long>(i + 1));
}

TEST(Routine, EndsWhenItsObjectIsDeactivatedAndIsNotResumedLater) {
  Probe* probe = nullptr;
  TestEngine e(
      [&](engine::Engine& eng) { probe = &eng.create_object("p").add_component<Probe>(); });
  e.load();
  probe->waits = 3;
  probe->start_routine(probe->Waits());
  // Thirty frames is half of the first one-second wait. The 200 frames after reactivation would
  // cover all three waits, so empty marks show that the routine was ended and not merely paused.
  e.frames(30);
  probe->game_object().set_active(false);
  e.frames(60);
  probe->game_object().set_active(true);
  e.frames(200);
  EXPECT_TRUE(probe->marks.empty());
  // A fresh routine after reactivation runs its full waits.
  probe->waits = 1;
  probe->start_routine(probe->Waits());
  e.frames(59);
  EXPECT_TRUE(probe->marks.empty());
  e.frames(1);
  EXPECT_EQ(probe->marks.size(), 1u);
}

TEST(Routine, InvokeRunsOnceAfterAGameTimeDelay) {
  Probe* probe = nullptr;
  TestEngine e(
      [&](engine::Engine& eng) { probe = &eng.create_object("p").add_component<Probe>(); });
  e.load();
  int calls = 0;
  std::int64_t at = 0;
  e->time().set_time_scale(0.5f);
  probe->invoke(
      [&] {
        ++calls;
        at = e->time().frame_count();
      },
      0.05f);
  // Far more than the six frames needed, so a call that repeated would push the count past one.
  e.frames(100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(at, 6);  // 0.05 s of game time at half speed is six frames
}

// A routine that switches its own object off ends cleanly (the running frame is not destroyed
// under it).
class SelfOff : public engine::Component {
 public:
  std::string_view class_name() const override { return "SelfOff"; }
  bool after = false;
  engine::Routine Run() {
    co_await engine::WaitForSeconds{0.1f};
    // Called from inside the running routine. The assignment below it runs only if the coroutine
    // frame survives until the step is done.
    game_object().set_active(false);
    after = true;
  }
};

TEST(Routine, SwitchingItsOwnObjectOffFinishesTheStep) {
  SelfOff* s = nullptr;
  TestEngine e([&](engine::Engine& eng) { s = &eng.create_object("s").add_component<SelfOff>(); });
  e.load();
  s->start_routine(s->Run());
  // The 0.1 s wait ends on frame 6, so ten frames leave room for the rest of the routine.
  e.frames(10);
  EXPECT_FALSE(s->game_object().active_self());
  EXPECT_TRUE(s->after);
}

}  // namespace
