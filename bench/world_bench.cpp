// The physics of a level beside the bare Bullet program with the same bodies, and the headless
// demo's real-time factor: simulated seconds per wall second, on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/demo.h"
#include "bare_level.h"
#include "physics/level_harness.h"
#include "vehicle/autopilot.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Each level's drive is recorded once and shared by the rows that replay it.
const bench::LevelRecording& recording(int level) {
  static std::map<int, bench::LevelRecording> cache;
  auto it = cache.find(level);
  if (it == cache.end()) it = cache.emplace(level, bench::record_level(level)).first;
  return it->second;
}

// One drive of the recorded route through the game's physics: the world of the physics tests'
// harness (terrain, truck with its driving model and cargo, finish volume), the autopilot's
// recorded inputs fed to the truck, one PhysicsWorld::step per 1/60 s. Returns nanoseconds.
// Out of line, so that a profile can read each side's cost as one function's.
[[gnu::noinline]] void drive_game(physics_test::LevelHarness& h, const bench::LevelRecording& rec) {
  for (const vehicle::DriverInput& in : rec.inputs) {
    h.truck().truck->set_input(in);
    h.world().step(kStep);
  }
}

[[gnu::noinline]] void drive_bare(bench::BareLevel& bare) {
  while (bare.step()) {
  }
}

double game_route(const bench::LevelRecording& rec, std::uint64_t* hash) {
  physics_test::LevelHarness h(rec.level, rec.truck);
  const auto t0 = std::chrono::steady_clock::now();
  drive_game(h, rec);
  const auto t1 = std::chrono::steady_clock::now();
  if (hash) *hash = h.world().state_hash();
  return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

// The same route in the bare Bullet program.
double bare_route(const bench::LevelRecording& rec, std::uint64_t* hash) {
  bench::BareLevel bare(rec);
  const auto t0 = std::chrono::steady_clock::now();
  drive_bare(bare);
  const auto t1 = std::chrono::steady_clock::now();
  if (hash) *hash = bare.state_hash();
  return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// An iteration is the whole recorded route; the worlds are built outside the timing. The bare
// program drives the route right after each of the game's drives, so both meet the same load.
void BM_LevelPhysicsStep(benchmark::State& state) {
  const bench::LevelRecording& rec = recording(static_cast<int>(state.range(0)));
  std::vector<double> ours, bare;
  std::uint64_t our_hash = 0, bare_hash = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ours.push_back(game_route(rec, &our_hash));
    bare.push_back(bare_route(rec, &bare_hash));
    state.SetIterationTime(ours.back() * 1e-9);
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(rec.steps());
  state.counters["us_per_step"] = median(ours) / steps * 1e-3;
  state.counters["baseline_us_per_step"] = median(bare) / steps * 1e-3;
  state.counters["x_baseline"] = median(ours) / median(bare);
  state.counters["steps"] = steps;
  // 1 when the bare program ended in exactly the game's state: the same bodies did the same.
  state.counters["same_state"] = our_hash == bare_hash && our_hash == rec.final_hash;
  state.SetLabel("level " + std::to_string(rec.level + 1) +
                 ": the recorded route, world steps of the game beside the bare Bullet program");
}
BENCHMARK(BM_LevelPhysicsStep)
    ->Arg(0)
    ->Arg(7)
    ->Arg(14)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The baseline on its own row: the bare Bullet program over the same route.
void BM_BareBulletLevelStep(benchmark::State& state) {
  const bench::LevelRecording& rec = recording(static_cast<int>(state.range(0)));
  std::vector<double> bare;
  for (auto _ : state) {
    state.PauseTiming();
    bare.push_back(bare_route(rec, nullptr));
    state.SetIterationTime(bare.back() * 1e-9);
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = median(bare) / static_cast<double>(rec.steps()) * 1e-3;
  state.SetLabel("level " + std::to_string(rec.level + 1) +
                 ": baseline, the bare Bullet program over the same route");
}
BENCHMARK(BM_BareBulletLevelStep)
    ->Arg(0)
    ->Arg(7)
    ->Arg(14)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The demo on its own, then the bare Bullet program for the same simulated time: the demo's
// levels with the demo's trucks, each recorded route replayed in turn until as many seconds have
// been simulated. Only the demo's driving steps physics, so the like-for-like baseline is the bare
// program's time for as many steps as the demo drove. Pin it to one core (taskset) for figures;
// bench/tools/perf_split.py splits the demo's own profile between Bullet and the rest.
void BM_DemoRealTimeFactor(benchmark::State& state) {
  app::DemoOptions o;
  o.first_level = 1;
  o.last_level = static_cast<int>(state.range(0));
  double simulated = 0, wall = 0;
  bool won = true;
  app::DemoReport last;
  for (auto _ : state) {
    engine::Expected<app::DemoReport> r = app::drive_demo(o, false);
    if (!r) {
      state.SkipWithError(r.message().c_str());
      return;
    }
    last = std::move(r).value();
    simulated += last.simulated_seconds;
    wall += last.wall_seconds;
    won = won && last.all_won();
  }
  std::vector<bench::LevelRecording> routes;
  for (const app::DemoLevel& l : last.levels)
    routes.push_back(bench::record_level(l.level, l.truck));
  // Of the simulated time, the time the levels were being driven: the rest (menus, ads and
  // panels) steps no physics.
  double driving = 0;
  for (const app::DemoLevel& l : last.levels) driving += l.drive_seconds;
  const long steps_wanted = std::lround(last.simulated_seconds * 60.0);
  const long steps_driven = std::min(steps_wanted, std::lround(driving * 60.0));
  long steps = 0;
  double bare_wall = 0, bare_wall_driven = 0;
  for (std::size_t i = 0; steps < steps_wanted && !routes.empty(); i = (i + 1) % routes.size()) {
    bench::BareLevel bare(routes[i]);
    const auto t0 = std::chrono::steady_clock::now();
    const long before = steps;
    while (steps < steps_wanted && bare.step()) {
      if (++steps == steps_driven)
        bare_wall_driven =
            bare_wall +
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    bare_wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (steps == before) break;  // a route without steps would loop for ever
  }
  const double iterations = static_cast<double>(state.iterations());
  const double factor = wall > 0 ? simulated / wall : 0;
  const double bare_factor = bare_wall > 0 ? static_cast<double>(steps) / 60.0 / bare_wall : 0;
  state.counters["simulated_s"] = simulated / iterations;
  state.counters["driving_s"] = driving;
  state.counters["realtime_factor"] = factor;
  // The bare program over as many simulated seconds as the demo's, all of them driving.
  state.counters["baseline_realtime_factor"] = bare_factor;
  state.counters["x_same_simulated"] = factor > 0 ? bare_factor / factor : 0;
  // Like for like: the demo's wall time over the bare program's for the physics steps the demo
  // ran (its driving time); what is left over is the demo's cost beyond bare Bullet's.
  const double demo_wall = wall / iterations;
  state.counters["wall_s"] = demo_wall;
  state.counters["baseline_wall_s"] = bare_wall_driven;
  state.counters["x_baseline"] = bare_wall_driven > 0 ? demo_wall / bare_wall_driven : 0;
  state.counters["beyond_bare_pct"] =
      demo_wall > 0 ? 100 * (demo_wall - bare_wall_driven) / demo_wall : 0;
  state.SetLabel(std::string("demo of levels 1-") + std::to_string(o.last_level) +
                 (won ? ", all won" : ", NOT all won") +
                 "; baseline: the bare Bullet program over its levels' routes");
}
BENCHMARK(BM_DemoRealTimeFactor)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
