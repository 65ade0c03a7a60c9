// The frame's walk over the components: starts before updates, tree order, and every change a
// hook makes to the hierarchy during the walk taking effect at once, as a fresh walk would see it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Writes "name.hook" for the hooks the walk calls; a hook may carry an action to run inside it.
class Hooked : public engine::Component {
 public:
  // The log is held by reference, so the vector must outlive the component.
  Hooked(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::string_view class_name() const override { return "Hooked"; }
  void start() override { run("start", on_start); }
  void update() override { run("update", on_update); }
  std::function<void()> on_start, on_update;

 private:
  // The entry is logged before the action runs, so a hook that changes the tree, or leaves the
  // scene, still shows up in the log ahead of what it causes.
  void run(const char* hook, std::function<void()>& action) {
    log_.push_back(name_ + "." + hook);
    if (action) {
      // Moved into a local and cleared before the call: the action runs once only, its closure
      // stays alive while it runs, and a new action set from inside it is kept for the next call.
      auto once = std::move(action);
      action = nullptr;
      once();
    }
  }
  std::vector<std::string>& log_;
  std::string name_;
};

// Builds a small tree of logging components, so that the order of hooks can be compared as a list
// of strings. The build callback creates c before b1, yet b1 comes before c in the tree, so an
// expected log with b1 ahead of c tells tree order from creation order.
class FrameWalk : public ::testing::Test {
 public:
  // Roots a, b, c with one component each; b has a child b1. Objects named in `inactive_` are
  // switched off in the scene as built.
  void SetUp() override {
    e_ = std::make_unique<TestEngine>([this](engine::Engine& eng) {
      for (const char* n : {"a", "b", "c"}) {
        engine::GameObject& obj = eng.create_object(n);
        objects_[n] = &obj;
        attach(obj, n);
      }
      objects_["b1"] = &objects_["b"]->add_child("b1");
      attach(*objects_["b1"], "b1");
      // Switched off before any start has run, so these components count as never started until
      // something switches them on. A name not in the tree throws here.
      for (const std::string& n : inactive_) objects_.at(n)->set_active(false);
      // Read when the scene is built, not in SetUp, so a test may set it up to the call of load().
      if (after_build_) after_build_();
    });
  }
  // Uses up the starts and the first updates, then empties the log, so later entries come only
  // from what the test does next.
  void load_and_settle() {
    e_->load();
    e_->frames(1);
    log.clear();
  }
  void frame() { e_->frames(1); }
  Hooked& h(const std::string& n) { return *hooked_.at(n); }
  engine::GameObject& o(const std::string& n) { return *objects_.at(n); }
  engine::Engine& eng() { return **e_; }
  // The component is returned so that a caller can give it an action before its start runs. A name
  // used twice leaves h() pointing at the newer component, while both still log.
  Hooked& attach(engine::GameObject& to, const std::string& name) {
    Hooked& c = to.add_component<Hooked>(log, name);
    hooked_[name] = &c;
    return c;
  }

  using Names = std::vector<std::string>;
  // Declared before e_, so it is destroyed after the engine whose components write to it.
  std::vector<std::string> log;
  std::vector<std::string> inactive_;
  std::function<void()> after_build_;
  std::unique_ptr<TestEngine> e_;

  // Both maps hold plain pointers that own nothing; they are filled only when the scene is built,
  // so h() and o() throw before load().
  std::map<std::string, Hooked*> hooked_;
  std::map<std::string, engine::GameObject*> objects_;
};

TEST_F(FrameWalk, StartsRunAtLoadThenUpdatesEveryFrameInTreeOrder) {
  e_->load();
  EXPECT_EQ(log, (Names{"a.start", "b.start", "b1.start", "c.start"}));
  log.clear();
  frame();
  frame();
  EXPECT_EQ(log, (Names{"a.update", "b.update", "b1.update", "c.update", "a.update", "b.update",
                        "b1.update", "c.update"}));
}

TEST_F(FrameWalk, EveryStartOfAFrameRunsBeforeItsFirstUpdate) {
  load_and_settle();
  // Between frames: two new components, one early in the tree and one late.
  attach(o("a"), "a2");
  attach(o("c"), "c2");
  frame();
  // Starting each component just before its own update would put c2.start after b1.update. Here it
  // comes second, which shows a whole pass of starts ahead of the updates.
  EXPECT_EQ(log, (Names{"a2.start", "c2.start", "a.update", "a2.update", "b.update", "b1.update",
                        "c.update", "c2.update"}));
}

TEST_F(FrameWalk, ChangesBetweenFramesAreSeenByTheNextFrame) {
  load_and_settle();
  o("b").set_active(false);
  frame();
  EXPECT_EQ(log, (Names{"a.update", "c.update"}));
  log.clear();
  o("b").set_active(true);
  h("c").set_enabled(false);
  frame();
  // No second b.start or b1.start: switching an object back on resumes its updates without
  // starting it again.
  EXPECT_EQ(log, (Names{"a.update", "b.update", "b1.update"}));
  log.clear();
  // A child added to an early object walks in tree order, before the later roots.
  engine::GameObject& a1 = o("a").add_child("a1");
  attach(a1, "a1");
  h("c").set_enabled(true);
  frame();
  EXPECT_EQ(log, (Names{"a1.start", "a.update", "a1.update", "b.update", "b1.update", "c.update"}));
}

TEST_F(FrameWalk, AStartThatLoadsAnotherSceneEndsTheWalkOfTheSceneItLeaves) {
  // The action has to be in place before load(), because a's start runs inside that call.
  after_build_ = [this] { h("a").on_start = [this] { eng().load_scene(1); }; };
  e_->load();
  EXPECT_EQ(eng().active_scene_index(), 1);
  EXPECT_EQ(log, Names{"a.start"});
  frame();
  // Even a, which did start, gets no update, since its scene has been left.
  EXPECT_EQ(log, Names{"a.start"});
}

// Each row: what one component's hook does to the tree during a frame, that frame's log and the
// next frame's.
struct MidFrameCase {
  const char* name;
  // These have never started when the action runs, so switching one on must start it first.
  std::vector<std::string> inactive_at_load = {};
  // These started during load_and_settle(), so switching one on again brings updates and no start.
  std::vector<std::string> off_before_frame = {};
  // The action runs in this component's update; or, when `start_on` names an object, in the start
  // of a component "s" attached to it before the frame.
  const char* actor = "a";
  // When set, `actor` is ignored. With "a", s starts while c is still ahead, so c switched on
  // there starts in the same pass. With "c", the pass has already gone by a, which then neither
  // starts nor updates until the next frame.
  const char* start_on = nullptr;
  // Takes the fixture as an argument because the table exists before any fixture does.
  std::function<void(FrameWalk&)> act = {};
  std::vector<std::string> frame_log = {};
  std::vector<std::string> next_frame_log = {};
};

// Found by googletest through the argument's type, so a failing case prints its name.
void PrintTo(const MidFrameCase& c, std::ostream* os) {
  *os << c.name;
}

class MidFrame : public FrameWalk, public ::testing::WithParamInterface<MidFrameCase> {
 protected:
  void SetUp() override {
    inactive_ = GetParam().inactive_at_load;
    FrameWalk::SetUp();
  }
};

TEST_P(MidFrame, TakesEffectAtOnce) {
  const MidFrameCase& c = GetParam();
  load_and_settle();
  for (const std::string& n : c.off_before_frame) o(n).set_active(false);
  if (c.start_on) {
    // Attached between frames and given its action before frame(), whose start pass then runs it.
    attach(o(c.start_on), "s").on_start = [this, &c] { c.act(*this); };
  } else {
    h(c.actor).on_update = [this, &c] { c.act(*this); };
  }
  frame();
  EXPECT_EQ(log, c.frame_log);
  log.clear();
  frame();
  // The action ran only once, so this second frame shows the state it left behind.
  EXPECT_EQ(log, c.next_frame_log);
}

engine::GameObject& obj(FrameWalk& f, const char* n) {
  return f.o(n);
}
Hooked& comp(FrameWalk& f, const char* n) {
  return f.h(n);
}
Hooked& add(FrameWalk& f, const char* to, const char* n) {
  return f.attach(f.o(to), n);
}
engine::Engine& eng(FrameWalk& f) {
  return f.eng();
}

// With the default actor a, the action runs before b, b1 and c have their turn. A component added
// in that update misses the start pass already done: n on b first logs n.start in the next frame,
// then n.update between b.update and b1.update, as b's second component ahead of b's child.
const MidFrameCase kMidFrame[] = {
    {.name = "LaterObjectSwitchedOffIsNotUpdated",
     .act = [](FrameWalk& f) { obj(f, "c").set_active(false); },
     .frame_log = {"a.update", "b.update", "b1.update"},
     .next_frame_log = {"a.update", "b.update", "b1.update"}},
    {.name = "ParentSwitchedOffTakesItsChild",
     .act = [](FrameWalk& f) { obj(f, "b").set_active(false); },
     .frame_log = {"a.update", "c.update"},
     .next_frame_log = {"a.update", "c.update"}},
    {.name = "LaterComponentDisabledIsNotUpdated",
     .act = [](FrameWalk& f) { comp(f, "b1").set_enabled(false); },
     .frame_log = {"a.update", "b.update", "c.update"},
     .next_frame_log = {"a.update", "b.update", "c.update"}},
    {.name = "SwitchedOffAndOnAgainIsStillUpdated",
     .act =
         [](FrameWalk& f) {
           // Both calls happen before c's turn, so the walk finds it active when it gets there.
           obj(f, "c").set_active(false);
           obj(f, "c").set_active(true);
         },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"a.update", "b.update", "b1.update", "c.update"}},
    {.name = "LaterStartedObjectSwitchedOnIsUpdatedThisFrame",
     .off_before_frame = {"c"},
     .act = [](FrameWalk& f) { obj(f, "c").set_active(true); },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"a.update", "b.update", "b1.update", "c.update"}},
    {.name = "EarlierObjectSwitchedOffAfterItsTurnIsNotWalkedAgain",
     .actor = "b",
     .act = [](FrameWalk& f) { obj(f, "a").set_active(false); },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"b.update", "b1.update", "c.update"}},
    {.name = "ComponentDisablingItselfFinishesItsUpdateAndStops",
     .actor = "b",
     .act = [](FrameWalk& f) { comp(f, "b").set_enabled(false); },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"a.update", "b1.update", "c.update"}},
    {.name = "ComponentAddedDuringUpdateStartsNextFrame",
     .act = [](FrameWalk& f) { add(f, "b", "n"); },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"n.start", "a.update", "b.update", "n.update", "b1.update", "c.update"}},
    {.name = "ObjectCreatedDuringUpdateStartsNextFrame",
     .act =
         [](FrameWalk& f) {
           engine::GameObject& fresh = eng(f).create_object("n");
           fresh.add_component<Hooked>(f.log, "n");
           // Makes the new object live as the last root, hence n.update after c.update in the next
           // frame.
           eng(f).instantiate(fresh);
         },
     .frame_log = {"a.update", "b.update", "b1.update", "c.update"},
     .next_frame_log = {"n.start", "a.update", "b.update", "b1.update", "c.update", "n.update"}},
    {.name = "NeverStartedObjectSwitchedOnByAStartStartsInTheSamePass",
     .inactive_at_load = {"c"},
     .start_on = "a",
     .act = [](FrameWalk& f) { obj(f, "c").set_active(true); },
     .frame_log = {"s.start", "c.start", "a.update", "s.update", "b.update", "b1.update",
                   "c.update"},
     .next_frame_log = {"a.update", "s.update", "b.update", "b1.update", "c.update"}},
    {.name = "EarlierObjectSwitchedOnByAStartStartsNextFrame",
     .inactive_at_load = {"a"},
     .start_on = "c",
     .act = [](FrameWalk& f) { obj(f, "a").set_active(true); },
     .frame_log = {"s.start", "b.update", "b1.update", "c.update", "s.update"},
     .next_frame_log = {"a.start", "a.update", "b.update", "b1.update", "c.update", "s.update"}},
    {.name = "ComponentAddedByAStartStartsNextFrame",
     .start_on = "c",
     .act = [](FrameWalk& f) { add(f, "c", "n"); },
     .frame_log = {"s.start", "a.update", "b.update", "b1.update", "c.update", "s.update"},
     .next_frame_log = {"n.start", "a.update", "b.update", "b1.update", "c.update", "s.update",
                        "n.update"}},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MidFrame, ::testing::ValuesIn(kMidFrame),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
