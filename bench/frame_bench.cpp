// The engine's frame beside the floor it stands on: a flat loop of the same components' virtual
// updates, over the same objects in the same memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "baseline.h"
#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

class Spinner : public engine::Component {
 public:
  std::string_view class_name() const override { return "Spinner"; }
  void update() override { game_object().transform().rotate_local({0, 1, 0}, 1.0f); }
};

struct Objects {
  explicit Objects(int n)
      : e([n](engine::Engine& eng) {
          for (int i = 0; i < n; ++i)
            eng.create_object("o" + std::to_string(i)).add_component<Spinner>();
        }) {
    e.load();
    e.frames(2);
    for (engine::Component* c : e->all_components())
      if (c->is_active_and_enabled()) updating.push_back(c);
  }
  TestEngine e;
  std::vector<engine::Component*> updating;
};

[[gnu::noinline]] void flat_updates(const std::vector<engine::Component*>& list) {
  for (engine::Component* c : list) c->update();
}

void BM_FrameOfObjects(benchmark::State& state) {
  Objects s(static_cast<int>(state.range(0)));
  bench::RowClock clock(state);
  clock.start();
  for (auto _ : state) s.e->step(engine::kFrameTicks);
  clock.stop();
  const long calls = std::max<long>(1, static_cast<long>(state.iterations()) / 5);
  clock.report(bench::ns_per_call([&] { flat_updates(s.updating); }, calls));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("frame of N objects, one updating component each");
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The baseline on its own row: the same components' updates in a flat loop, no engine around them.
void BM_FlatUpdateLoop(benchmark::State& state) {
  Objects s(static_cast<int>(state.range(0)));
  for (auto _ : state) flat_updates(s.updating);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("baseline: flat loop of the same virtual updates");
}
BENCHMARK(BM_FlatUpdateLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  TestEngine e;
  e.load();
  bench::RowClock clock(state);
  clock.start();
  for (auto _ : state) e->step(engine::kFrameTicks);
  clock.stop();
  clock.report_allocs();
  state.SetLabel("one 1/60 s frame of an empty scene");
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
