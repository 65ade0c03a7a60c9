/*
 * Checks what a paused engine holds back, what it still runs, and which event comes first on
 * resuming. A component appends its hooks to a vector owned by the test, so the order of the
 * strings is the evidence. Pausing is tried both directly and from a posted action, and a last
 * test checks which roots outlive a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

class Recorder : public engine::Component {
 public:
  std::string_view class_name() const override { return "Recorder"; }
  // Must be set before the first update or pause event, since the hooks use it unchecked.
  std::vector<std::string>* events = nullptr;
  void update() override { events->push_back("update"); }
  void on_application_pause(bool p) override { events->push_back(p ? "pause" : "resume"); }
  engine::Routine Tick() {
    while (true) {
      // A wait of zero real seconds is due at once, so only the pause can hold this loop back.
      co_await engine::WaitForSecondsRealtime{0.0f};
      events->push_back("routine");
    }
  }
};

// While paused no update, routine or invoke runs; posted actions still run; resume notifies
// before the next frame.
TEST(Pause, NoFramesWhilePausedAndResumeNotifiesFirst) {
  std::vector<std::string> ev;
  Recorder* r = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    r = &eng.create_object("r").add_component<Recorder>();
    r->events = &ev;
  });
  e.load();
  r->start_routine(r->Tick());
  int invoked = 0;
  r->invoke([&] { ++invoked; }, 0.1f);
  e.frames(1);
  e->set_paused(true);
  // Drops the first frame's events and the pause notice, so anything found later happened while
  // paused.
  ev.clear();
  bool posted = false;
  e->queue().post([&] { posted = true; });
  const auto game_before = e->time().game_now();
  e.frames(120);
  EXPECT_EQ(ev, std::vector<std::string>{});
  EXPECT_EQ(invoked, 0);
  EXPECT_TRUE(posted);
  EXPECT_EQ(e->time().game_now(), game_before);
  e->set_paused(false);
  e.frames(1);
  ASSERT_GE(ev.size(), 2u);
  EXPECT_EQ(ev[0], "resume");
  EXPECT_EQ(ev[1], "update");
}

TEST(Pause, PauseAtEndOfFrameTakesEffectAfterTheFrame) {
  std::vector<std::string> ev;
  Recorder* r = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    r = &eng.create_object("r").add_component<Recorder>();
    r->events = &ev;
  });
  e.load();
  // Requested from the queue, yet "update" still comes before "pause" in the same frame.
  e->queue().post([&] { e->pause_at_end_of_frame(); });
  e.frames(1);
  EXPECT_TRUE(e->paused());
  EXPECT_EQ(ev, (std::vector<std::string>{"update", "pause"}));
}

// Survivors stay across a load; the rest are destroyed with their scene.
TEST(Scenes, SurvivorsStayAndTheRestGo) {
  engine::GameObject* keep = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    keep = &eng.create_object("keep");
    keep->dont_destroy_on_load();
    eng.create_object("temp");
  });
  e.load();
  e->load_scene(1);
  std::vector<std::string> names;
  for (auto* o : e->roots()) names.push_back(o->name());
  // The survivor is listed behind the new scene's own root.
  EXPECT_EQ(names, (std::vector<std::string>{"other-root", "keep"}));
  EXPECT_EQ(e->active_scene_index(), 1);
}

}  // namespace
