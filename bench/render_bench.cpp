// Frame time of the window under the software renderer at 1280x720, drawn off-screen, each frame
// waited for until the GPU (Mesa's llvmpipe here) has finished it: level 1 of the game as the
// program runs it, and level 1 of the physics map (terrain, road, a driven truck with its cargo).
#ifdef TG_HAVE_RENDER
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "adsdk/fake_host.h"
#include "app/screenshot.h"
#include "engine/game_object.h"
#include "gameplay/truck_driver.h"
#include "physics/level_harness.h"

namespace {

constexpr int kFrames = 600;

// Times `kFrames` frames and reports their median and 95th percentile.
void time_frames(benchmark::State& state, render::Frontend& front) {
  front.set_finish_each_frame(true);
  std::vector<double> ms, step, draw;
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      front.frame(engine::kFrameTicks);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      step.push_back(front.last_times().step * 1e3);
      draw.push_back(front.last_times().draw * 1e3);
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(step.begin(), step.end());
  std::sort(draw.begin(), draw.end());
  // The frame split: the engine's step (game code and physics) and the drawing.
  state.counters["step_median_ms"] = step[step.size() / 2];
  state.counters["draw_median_ms"] = draw[draw.size() / 2];
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["max_ms"] = ms.back();
}

render::FrontendOptions offscreen() {
  render::FrontendOptions front;
  front.offscreen = true;
  front.sound = false;
  return front;
}

void BM_GameLevel1FrameTime(benchmark::State& state) {
  std::string error;
  auto session = app::ShotSession::create({}, offscreen(), &error);
  if (!session || !session->stage("gameplay:1", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  time_frames(state, session->front());
  state.SetLabel("600 frames of the game's level 1 at 1280x720");
}
BENCHMARK(BM_GameLevel1FrameTime)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MapLevel1FrameTime(benchmark::State& state) {
  physics_test::LevelHarness level(0, 0);
  // The window drives through the player's driver seat, as in the game.
  TruckDriver& seat = level.engine().create_object("Player").add_component<TruckDriver>();
  seat.Vehicle = {level.truck().object};
  adsdk::testing::FakeHost host;
  adsdk::Simulator sdk(host);
  std::string error;
  auto front = render::Frontend::create(level.engine(), sdk, offscreen(), &error);
  if (!front) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The player holds the throttle: the truck drives off and the view moves every frame.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  front->handle_event(e);
  time_frames(state, *front);
  state.SetLabel("600 frames of the map's level 1 at 1280x720, throttle held");
}
BENCHMARK(BM_MapLevel1FrameTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
#endif  // TG_HAVE_RENDER
