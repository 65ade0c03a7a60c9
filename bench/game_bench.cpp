// Frames of the real scenes, the next-tier event list beside a plain locked vector, and the
// scenario runner's speed.
#include <benchmark/benchmark.h>

#include <functional>
#include <mutex>
#include <vector>

#include "ads/tiers.h"
#include "app/program.h"
#include "app/scenario_runner.h"
#include "baseline.h"

namespace {

std::unique_ptr<app::Program> booted(int scene) {
  app::ProgramOptions o;
  o.simulated_utc = true;
  auto created = app::Program::create(o);
  if (!created) return nullptr;
  std::unique_ptr<app::Program> p = std::move(created).value();
  p->boot();
  for (int i = 0; i < 10; ++i) p->engine().step(engine::kFrameTicks);
  if (scene != 0) p->engine().load_scene(scene);
  for (int i = 0; i < 30; ++i) p->engine().step(engine::kFrameTicks);
  return p;
}

// The components a frame of the scene updates, for the flat-loop baseline beside the frame.
std::vector<engine::Component*> updating(engine::Engine& e) {
  std::vector<engine::Component*> out;
  for (engine::Component* c : e.all_components())
    if (c->is_active_and_enabled()) out.push_back(c);
  return out;
}

// One frame of a booted scene, beside a flat loop of its active components' updates when
// `beside_updates` (a frame that steps the physics has its own baseline in world_bench.cpp).
void scene_frames(benchmark::State& state, app::Program& p, bool beside_updates) {
  // Ten seconds into the scene, so that its start-up (the level's first routines, the banners'
  // loads) is over and the frames measured are steady ones.
  for (int i = 0; i < 600; ++i) p.engine().step(engine::kFrameTicks);
  const std::vector<engine::Component*> list = updating(p.engine());
  bench::RowClock clock(state);
  clock.start();
  for (auto _ : state) p.engine().step(engine::kFrameTicks);
  clock.stop();
  state.counters["components"] = static_cast<double>(p.engine().all_components().size());
  state.counters["updating"] = static_cast<double>(list.size());
  if (!beside_updates) {
    clock.report_allocs();
    return;
  }
  const long calls = std::max<long>(1, static_cast<long>(state.iterations()) / 5);
  clock.report(bench::ns_per_call(
      [&] {
        for (engine::Component* c : list) c->update();
      },
      calls));
}

void BM_MenuSceneFrame(benchmark::State& state) {
  auto p = booted(1);
  scene_frames(state, *p, true);
  state.SetLabel("menu scene with every panel, one 1/60 s frame");
}
BENCHMARK(BM_MenuSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrame(benchmark::State& state) {
  auto p = booted(2);
  // At a time scale of 0.0001 (the pause) a fixed physics step falls due only every 10,000
  // frames, so this is the gameplay scene's frame without physics.
  const bool physics = state.range(0) != 0;
  p->engine().time().set_time_scale(physics ? 1.0f : 0.0001f);
  scene_frames(state, *p, !physics);
  state.SetLabel(physics ? "gameplay frame, physics stepping"
                         : "gameplay frame, physics frozen (pause)");
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plain alternative to the next-tier event: one vector under one mutex; a raise copies the
// callbacks out under the lock and calls them outside it, so a callback may edit the list.
class LockedVector {
 public:
  void add(const void* target, std::function<void()> f) {
    std::lock_guard lock(mu_);
    list_.emplace_back(target, std::move(f));
  }
  void raise() {
    std::vector<std::function<void()>> calls;
    {
      std::lock_guard lock(mu_);
      calls.reserve(list_.size());
      for (auto& [t, f] : list_) calls.push_back(f);
    }
    for (auto& f : calls) f();
  }
  void remove(const void* target) {
    std::lock_guard lock(mu_);
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
      if (it->first == target) {
        list_.erase(std::next(it).base());
        return;
      }
  }

 private:
  std::mutex mu_;
  std::vector<std::pair<const void*, std::function<void()>>> list_;
};

// add, raise, remove on a list that already holds `state.range(0)` other entries.
template <class Event, class Add, class Remove>
auto event_round(Event& e, int& calls, Add add, Remove remove) {
  return [&e, &calls, add, remove] {
    add(e, [&calls] { ++calls; });
    e.raise();
    remove(e);
  };
}

void BM_NextTierEventAddRemoveRaise(benchmark::State& state) {
  int calls = 0;
  NextTierEvent e;
  LockedVector base;
  const int others = static_cast<int>(state.range(0));
  for (int i = 0; i < others; ++i) {
    e.add(&base, 2, [&calls] { ++calls; });
    base.add(&calls, [&calls] { ++calls; });
  }
  auto ours = event_round(
      e, calls, [](NextTierEvent& ev, auto f) { ev.add(&ev, 1, f); },
      [](NextTierEvent& ev) { ev.remove(&ev, 1); });
  auto theirs = event_round(
      base, calls, [](LockedVector& v, auto f) { v.add(&v, f); },
      [](LockedVector& v) { v.remove(&v); });
  bench::RowClock clock(state);
  clock.start();
  for (auto _ : state) ours();
  clock.stop();
  clock.report(
      bench::ns_per_call(theirs, std::max<long>(1, static_cast<long>(state.iterations()) / 5)));
  benchmark::DoNotOptimize(calls);
  state.SetLabel("copy-on-write event: add, raise, remove beside N other entries");
}
BENCHMARK(BM_NextTierEventAddRemoveRaise)->Arg(0)->Arg(8);

// The baseline on its own row.
void BM_LockedVectorAddRemoveRaise(benchmark::State& state) {
  int calls = 0;
  LockedVector base;
  for (int i = 0; i < state.range(0); ++i) base.add(&calls, [&calls] { ++calls; });
  auto theirs = event_round(
      base, calls, [](LockedVector& v, auto f) { v.add(&v, f); },
      [](LockedVector& v) { v.remove(&v); });
  for (auto _ : state) theirs();
  benchmark::DoNotOptimize(calls);
  state.SetLabel("baseline: locked vector, callbacks copied out to raise");
}
BENCHMARK(BM_LockedVectorAddRemoveRaise)->Arg(0)->Arg(8);

void BM_ScenarioRunner(benchmark::State& state) {
  app::RunnerOptions o;
  o.echo_log = false;
  o.summary = false;
  const long frames = 60 * 60;
  // Full-screen ads must not pause the app here, or most of the minute would be paused steps.
  for (auto _ : state) app::run_scenario_text("sdk pauseapp off\nboot\nwait 60\n", "bench", o);
  state.SetItemsProcessed(state.iterations() * frames);
  state.SetLabel("scenario runner: boot and 60 s (items = frames)");
}
BENCHMARK(BM_ScenarioRunner)->Unit(benchmark::kMillisecond);

}  // namespace
