// The physics of a level (one 60 Hz step of the world with the autopilot driving) and the
// headless demo's real-time factor: simulated seconds per wall second, on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/demo.h"
#include "physics/level_harness.h"
#include "vehicle/autopilot.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Drive {
  explicit Drive(int level)
      : harness(level, level % vehicle::kTruckCount),
        pilot(harness.route(),
              vehicle::autopilot_params(vehicle::truck_spec(level % vehicle::kTruckCount))) {}
  physics_test::LevelHarness harness;
  vehicle::Autopilot pilot;
};

void BM_LevelPhysicsStep(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  auto drive = std::make_unique<Drive>(level);
  long steps = 0;
  for (auto _ : state) {
    // Drive the route over and over; the rebuild at the finish is not timed.
    if (drive->pilot.finished()) {
      state.PauseTiming();
      drive = std::make_unique<Drive>(level);
      state.ResumeTiming();
    }
    physics_test::LevelHarness& h = drive->harness;
    h.truck().truck->set_input(drive->pilot.drive(h.pose(), kStep));
    h.world().step(kStep);
    ++steps;
  }
  state.SetItemsProcessed(steps);
  state.SetLabel("level " + std::to_string(level + 1) +
                 ": one 1/60 s world step, autopilot driving");
}
BENCHMARK(BM_LevelPhysicsStep)->Arg(0)->Arg(7)->Arg(14)->Unit(benchmark::kMicrosecond);

void BM_DemoRealTimeFactor(benchmark::State& state) {
  app::DemoOptions o;
  o.first_level = 1;
  o.last_level = static_cast<int>(state.range(0));
  double simulated = 0, wall = 0;
  bool won = true;
  for (auto _ : state) {
    std::string error;
    const app::DemoReport r = app::drive_demo(o, false, &error);
    simulated += r.simulated_seconds;
    wall += r.wall_seconds;
    won = won && r.all_won();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0;
  state.SetLabel(std::string("demo of levels 1-") + std::to_string(o.last_level) +
                 (won ? ", all won" : ", NOT all won"));
}
BENCHMARK(BM_DemoRealTimeFactor)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
