// Frames of the real scenes, the next-tier event list beside a plain locked vector, and the
// scenario runner's speed.
#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "ads/tiers.h"
#include "app/program.h"
#include "app/scenario_runner.h"
#include "baseline.h"

namespace {

std::unique_ptr<app::Program> booted(int scene) {
  std::string error;
  app::ProgramOptions o;
  o.simulated_utc = true;
  auto p = app::Program::create(o, &error);
  if (!p) return nullptr;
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
  state.SetLabel(physics ? "gameplay frame, physics stepping" : "gameplay frame, physics frozen (pause)");
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NextTierEventAddRemoveRaise(benchmark::State& state) {
  NextTierEvent e;
  int calls = 0;
  for (auto _ : state) {
    e.add(&e, 1, [&calls] { ++calls; });
    e.raise();
    e.remove(&e, 1);
  }
  benchmark::DoNotOptimize(calls);
  state.SetLabel("copy-on-write event: add, raise, remove");
}
BENCHMARK(BM_NextTierEventAddRemoveRaise);

// The plain alternative: one vector under one mutex, the callbacks run under the lock.
void BM_MutexVectorAddRemoveRaise(benchmark::State& state) {
  std::mutex mu;
  std::vector<std::pair<const void*, std::function<void()>>> list;
  int calls = 0;
  for (auto _ : state) {
    {
      std::lock_guard lock(mu);
      list.emplace_back(&mu, [&calls] { ++calls; });
    }
    {
      std::lock_guard lock(mu);
      for (auto& [t, f] : list) f();
    }
    {
      std::lock_guard lock(mu);
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->first == &mu) {
          list.erase(std::next(it).base());
          break;
        }
    }
  }
  benchmark::DoNotOptimize(calls);
  state.SetLabel("mutex-guarded vector: add, raise, remove");
}
BENCHMARK(BM_MutexVectorAddRemoveRaise);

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
