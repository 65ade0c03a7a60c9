// Frame time of the window under the software renderer at 1280x720, drawn off-screen, each frame
// waited for until the GPU (Mesa's llvmpipe here) has finished it: levels 1, 8 and 15 of the game
// as the program runs them, the autopilot at the wheel so the view moves every frame, and level 1
// of the physics map with the throttle held.
//
// Beside each, in the same run, the floor: a bare OpenGL program (no engine, no UI, no game) that
// draws each of the world's shaders over as many triangles and as many pixels as that shader drew
// in the game's frames, one draw call each. `x_floor` is the game's median over the floor's.
#ifdef TG_HAVE_RENDER
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "adsdk/fake_host.h"
#include "app/demo_drivers.h"
#include "app/screenshot.h"
#include "engine/game_object.h"
#include "gameplay/truck_driver.h"
#include "physics/level_harness.h"
#include "render/gl.h"
#include "render/gpu.h"
#include "render/mesh_data.h"
#include "render/road_mesh.h"
#include "render/shaders.h"
#include "render/terrain_mesh.h"
#include "render/world_renderer.h"
#include "scenes/world_map_cache.h"

namespace {

constexpr int kFrames = 600;
constexpr int kWidth = 1280, kHeight = 720;
// Every this many frames one extra, untimed frame counts each shader's pixels for the floor.
constexpr int kSampleEvery = 60;

using render::kShaderCount;
using render::Shader;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double p95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 95 / 100];
}

// What the floor must draw: per shader, triangles and pixels of a typical frame.
struct Load {
  std::array<long long, kShaderCount> triangles{}, samples{};
};

// The bare program: its own off-screen window and context, the world's shaders and textures,
// and for each shader one mesh of a screen band with that shader's triangles.
class Floor {
 public:
  ~Floor() {
    for (auto& m : meshes_) render::release(m);
    for (unsigned* t : {&atlas_, &detail_, &road_, &clouds_}) render::release_texture(*t);
    programs_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  engine::Status open(const Load& load) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window_) return fail(SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);
    if (const engine::Status s = render::gl::load_gl(); !s) return fail(s.message().c_str());
    programs_ = std::make_unique<render::Programs>();
    if (const engine::Status s = programs_->build(); !s) return fail(s.message().c_str());
    atlas_ = render::upload_texture(render::make_atlas(), true, false, stats_);
    detail_ = render::upload_texture(render::make_terrain_detail(), true, true, stats_);
    road_ = render::upload_texture(render::make_road_texture(), true, true, stats_);
    clouds_ = render::upload_texture(render::make_cloud_texture(), true, true, stats_);
    build_bands(load);
    return {};
  }

  // The pixels one frame writes, counted as the game's are (a measuring frame, not timed).
  long long pixels() {
    unsigned q = 0;
    render::gl::GenQueries(1, &q);
    render::gl::BeginQuery(GL_SAMPLES_PASSED, q);
    frame();
    render::gl::EndQuery(GL_SAMPLES_PASSED);
    GLuint n = 0;
    render::gl::GetQueryObjectuiv(q, GL_QUERY_RESULT, &n);
    render::gl::DeleteQueries(1, &q);
    return n;
  }

  // One frame: the bands, each with its shader, waited for like the game's.
  double frame() {
    const auto t0 = std::chrono::steady_clock::now();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.74f, 0.83f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    render::gl::ActiveTexture(GL_TEXTURE0);
    render::reset_instance_defaults();
    for (int i = 0; i < kShaderCount; ++i) draw_band(static_cast<Shader>(i));
    glFinish();
    SDL_GL_SwapWindow(window_);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  static engine::Error fail(const char* why) {
    return engine::make_error(engine::ErrorKind::kUnavailable,
                              std::string("floor program: ") + (why ? why : "?"));
  }
  static bool translucent(Shader s) { return s == Shader::kWater || s == Shader::kBlob; }

  // Bands of the screen, each as many rows as its shader's pixels need and cut to them: the sky
  // at the top, then the other opaque shaders below one another, in layers nearer the eye where
  // they run past the bottom (the overdraw the game's frame has too), the translucent ones over
  // it all.
  void build_bands(const Load& load) {
    double cursor = 0;
    int layer = 0;
    double over = 0;
    for (int i = 0; i < kShaderCount; ++i) {
      const auto s = static_cast<Shader>(i);
      const auto k = static_cast<std::size_t>(i);
      const double rows =
          std::min(static_cast<double>(load.samples[k]) / kWidth, static_cast<double>(kHeight));
      float depth = 0;
      if (translucent(s)) {
        bands_[k] = {over, over + rows};
        over = std::min(over + rows, static_cast<double>(kHeight) - 1);
        depth = -0.9f;
      } else {
        if (cursor + rows > kHeight) {
          cursor = 0;
          ++layer;
        }
        bands_[k] = {cursor, cursor + rows};
        cursor += rows;
        depth = 0.5f - 0.1f * static_cast<float>(layer);
      }
      meshes_[k] = band_mesh(s, load.triangles[k], bands_[k], depth);
      counts_[k] =
          static_cast<int>(std::min<long long>(load.triangles[k], meshes_[k].index_count / 3)) * 3;
    }
  }

  // A grid of at least `triangles` triangles over rows [y0, y1) of the screen (one triangle
  // reaching past them when that is all there is: the scissor cuts it to the band), in the layout
  // `s` reads, wound clockwise on screen like the world's.
  render::GpuMesh band_mesh(Shader s, long long triangles, const std::array<double, 2>& rows,
                            float depth) {
    if (triangles <= 0 || rows[1] <= rows[0]) return {};
    const double w = kWidth, h = rows[1] - rows[0];
    const long long quads = (triangles + 1) / 2;
    const int ny =
        std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(quads) * h / w))));
    const int nx = static_cast<int>((quads + ny - 1) / ny);
    const bool single = triangles == 1;
    // Ground metres across the band: the textures repeat over it as over the near ground.
    const float metres = 60.0f;
    std::vector<render::LitVertex> lit;
    std::vector<render::TerrainVertex> ground;
    std::vector<render::RoadVertex> road;
    std::vector<render::BlobVertex> blob;
    std::vector<float> plain;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(nx),
              v = static_cast<float>(j) / static_cast<float>(ny);
        // The lone triangle's corners: twice the band's size, so its half covers all of it.
        if (single) {
          u *= 2;
          v *= 2;
        }
        // Screen: x across, y down the band; ground: x across, z up the screen.
        const float ndc_x = -1 + 2 * u;
        const float ndc_y = 1 - 2 * static_cast<float>((rows[0] + v * h) / kHeight);
        const float gx = u * metres, gz = (1 - v) * metres * static_cast<float>(h / w);
        switch (s) {
          case Shader::kSky:
            plain.insert(plain.end(), {ndc_x, ndc_y, depth});
            break;
          case Shader::kTerrain:
            ground.push_back({{gx, 0, gz},
                              render::rgba8(0.4f, 0.55f, 0.25f),
                              render::rgba8(0.7f, 0.1f, 0.2f, 0)});
            break;
          case Shader::kRoad:
            road.push_back(
                {{gx, 0, gz}, {u, gz / render::kRoadTextureLength}, render::rgba8(1, 1, 1)});
            break;
          case Shader::kLit: {
            render::LitVertex lv{};
            lv.pos[0] = gx;
            lv.pos[2] = gz;
            lv.normal[1] = 1;
            const render::UvRect t = render::tile_uv(render::Tile::kCrate);
            lv.uv[0] = t.u0 + (t.u1 - t.u0) * std::fmod(u * 8, 1.0f);
            lv.uv[1] = t.v0 + (t.v1 - t.v0) * std::fmod(v * 4, 1.0f);
            lv.color = render::rgba8(1, 1, 1);
            lit.push_back(lv);
            break;
          }
          case Shader::kWater:
            plain.insert(plain.end(), {gx, 0, gz});
            break;
          case Shader::kBlob:
            blob.push_back({{gx, 0, gz}, {2 * u - 1, 2 * v - 1}, 0.5f});
            break;
        }
      }
    std::vector<std::uint32_t> idx;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i), b = a + 1;
        const auto c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
        // a top-left, c below it: a, b, c runs clockwise on screen.
        for (std::uint32_t k : {a, b, c, b, d, c}) idx.push_back(k);
      }
    // Ground coordinates to the band's place on screen.
    render::Mat4 m;
    m.at(0, 0) = 2.0f / metres;
    m.at(0, 3) = -1;
    m.at(1, 0) = 0;
    m.at(1, 1) = 0;
    m.at(1, 2) = static_cast<float>(2 * h / kHeight) / (metres * static_cast<float>(h / w));
    m.at(1, 3) = 1 - static_cast<float>(2 * rows[1] / kHeight);
    m.at(2, 1) = 1;
    m.at(2, 2) = 0;
    m.at(2, 3) = depth;
    view_proj_[static_cast<std::size_t>(s)] = m;
    switch (s) {
      case Shader::kSky:
      case Shader::kWater:
        return render::upload_mesh(render::Layout::kPosition, plain, idx, stats_);
      case Shader::kTerrain:
        return render::upload_mesh(render::Layout::kTerrain, ground, idx, stats_);
      case Shader::kRoad:
        return render::upload_mesh(render::Layout::kRoad, road, idx, stats_);
      case Shader::kLit:
        return render::upload_mesh(render::Layout::kLit, lit, idx, stats_);
      case Shader::kBlob:
        return render::upload_mesh(render::Layout::kBlob, blob, idx, stats_);
    }
    return {};
  }

  void draw_band(Shader s) {
    const auto k = static_cast<std::size_t>(s);
    const render::GpuMesh& mesh = meshes_[k];
    if (!mesh.vao || counts_[k] <= 0) return;
    programs_->use(s);
    const render::Mat4 identity;
    const float eye[3] = {30, 40, 0};
    if (const int l = programs_->loc(s, render::Uniform::kViewProj); l >= 0)
      render::gl::UniformMatrix4fv(l, 1, GL_FALSE, view_proj_[k].data());
    if (const int l = programs_->loc(s, render::Uniform::kModel); l >= 0)
      render::gl::UniformMatrix4fv(l, 1, GL_FALSE, identity.data());
    if (const int l = programs_->loc(s, render::Uniform::kEye); l >= 0)
      render::gl::Uniform3fv(l, 1, eye);
    if (s == Shader::kSky) {
      const float ray[9] = {1, 0, 0, 0, 1, 0, 0, 0.2f, 1};
      const float zenith[3] = {0.2f, 0.42f, 0.78f}, horizon[3] = {0.74f, 0.83f, 0.92f};
      render::gl::UniformMatrix3fv(programs_->loc(s, render::Uniform::kRay), 1, GL_FALSE, ray);
      render::gl::Uniform3fv(programs_->loc(s, render::Uniform::kZenith), 1, zenith);
      render::gl::Uniform3fv(programs_->loc(s, render::Uniform::kHorizon), 1, horizon);
      render::gl::Uniform1f(programs_->loc(s, render::Uniform::kClouds), 0.85f);
    }
    glBindTexture(GL_TEXTURE_2D, s == Shader::kTerrain ? detail_
                                 : s == Shader::kRoad  ? road_
                                 : s == Shader::kSky   ? clouds_
                                                       : atlas_);
    if (translucent(s)) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    if (s == Shader::kSky) glDepthFunc(GL_LEQUAL);
    if (s == Shader::kRoad) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -4);
    }
    glEnable(GL_SCISSOR_TEST);
    const auto y0 = static_cast<int>(std::lround(bands_[k][0])),
               y1 = static_cast<int>(std::lround(bands_[k][1]));
    glScissor(0, kHeight - y1, kWidth, y1 - y0);
    render::gl::BindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, counts_[k], mesh.index_type, nullptr);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<render::Programs> programs_;
  render::RenderStats stats_;
  unsigned atlas_ = 0, detail_ = 0, road_ = 0, clouds_ = 0;
  std::array<render::GpuMesh, kShaderCount> meshes_{};
  std::array<int, kShaderCount> counts_{};
  std::array<std::array<double, 2>, kShaderCount> bands_{};
  std::array<render::Mat4, kShaderCount> view_proj_{};
};

struct Run {
  std::vector<double> ms, step, draw, draw_calls, triangles;
  std::array<std::vector<double>, kShaderCount> by_shader, draws, samples;
};

// Times `kFrames` frames, with an untimed frame every kSampleEvery that counts pixels.
Run time_frames(render::Frontend& front) {
  front.set_finish_each_frame(true);
  Run run;
  for (int i = 0; i < kFrames; ++i) {
    if (i % kSampleEvery == kSampleEvery / 2) {
      front.world_renderer().set_measure_samples(true);
      front.frame(engine::kFrameTicks);
      front.world_renderer().set_measure_samples(false);
      for (int s = 0; s < kShaderCount; ++s)
        run.samples[static_cast<std::size_t>(s)].push_back(static_cast<double>(
            front.world_renderer().stats().samples_by_shader[static_cast<std::size_t>(s)]));
    }
    const auto t0 = std::chrono::steady_clock::now();
    front.frame(engine::kFrameTicks);
    run.ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    run.step.push_back(front.last_times().step * 1e3);
    run.draw.push_back(front.last_times().draw * 1e3);
    const render::RenderStats& st = front.world_renderer().stats();
    run.draw_calls.push_back(st.draw_calls);
    run.triangles.push_back(static_cast<double>(st.triangles));
    for (int s = 0; s < kShaderCount; ++s) {
      const auto k = static_cast<std::size_t>(s);
      run.by_shader[k].push_back(static_cast<double>(st.triangles_by_shader[k]));
      run.draws[k].push_back(st.draws_by_shader[k]);
    }
  }
  return run;
}

// Reports the run and, after the game's window has gone, the floor for its load.
void report(benchmark::State& state, const Run& run) {
  Load load;
  for (int s = 0; s < kShaderCount; ++s) {
    load.triangles[static_cast<std::size_t>(s)] =
        std::llround(median(run.by_shader[static_cast<std::size_t>(s)]));
    load.samples[static_cast<std::size_t>(s)] =
        std::llround(median(run.samples[static_cast<std::size_t>(s)]));
  }
  state.counters["median_ms"] = median(run.ms);
  state.counters["p95_ms"] = p95(run.ms);
  state.counters["max_ms"] = *std::max_element(run.ms.begin(), run.ms.end());
  // The frame split: the engine's step (game code and physics) and the drawing.
  state.counters["step_median_ms"] = median(run.step);
  state.counters["draw_median_ms"] = median(run.draw);
  state.counters["draw_calls"] = median(run.draw_calls);
  state.counters["triangles"] = median(run.triangles);
  for (int s = 0; s < kShaderCount; ++s) {
    const std::string name = render::shader_name(static_cast<Shader>(s));
    state.counters["tris_" + name] =
        static_cast<double>(load.triangles[static_cast<std::size_t>(s)]);
    state.counters["px_" + name] = static_cast<double>(load.samples[static_cast<std::size_t>(s)]);
    state.counters["draws_" + name] = median(run.draws[static_cast<std::size_t>(s)]);
  }

  Floor floor;
  if (const engine::Status s = floor.open(load); !s) {
    state.SkipWithError(s.message().c_str());
    return;
  }
  long long game_px = 0;
  for (const long long n : load.samples) game_px += n;
  state.counters["px"] = static_cast<double>(game_px);
  state.counters["floor_px"] = static_cast<double>(floor.pixels());
  std::vector<double> fms;
  for (int i = 0; i < kFrames; ++i) fms.push_back(floor.frame());
  state.counters["floor_median_ms"] = median(fms);
  state.counters["floor_p95_ms"] = p95(fms);
  state.counters["x_floor"] = median(run.ms) / std::max(median(fms), 1e-6);
}

render::FrontendOptions offscreen() {
  render::FrontendOptions front;
  front.offscreen = true;
  front.sound = false;
  return front;
}

// A level of the game as the player reaches it, the autopilot driving its road.
void BM_GameLevelFrameTime(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Run run;
  for (auto _ : state) {
    auto created = app::ShotSession::create({}, offscreen());
    if (!created) {
      state.SkipWithError(created.message().c_str());
      return;
    }
    const std::unique_ptr<app::ShotSession> session = std::move(created).value();
    if (const engine::Status staged = session->stage("gameplay:" + std::to_string(level));
        !staged) {
      state.SkipWithError(staged.message().c_str());
      return;
    }
    TruckDriver* seat = nullptr;
    for (engine::GameObject* root : session->program().engine().roots())
      if (root->name() == "Player") seat = root->get_component<TruckDriver>();
    if (!seat) {
      state.SkipWithError("no driver seat");
      return;
    }
    seat->set_source(app::make_demo_driver(app::DemoDriver::kAutopilot,
                                           scenes::shared_world_map().route(level - 1), 0));
    // The first frame lays the world out on the GPU; the timing starts after it.
    session->shoot(1);
    run = time_frames(session->front());
  }
  report(state, run);
  state.SetLabel("600 frames of the game's level " + std::to_string(level) +
                 " at 1280x720, autopilot driving");
}

void BM_GameLevel1FrameTime(benchmark::State& state) {
  BM_GameLevelFrameTime(state);
}
void BM_GameLevel8FrameTime(benchmark::State& state) {
  BM_GameLevelFrameTime(state);
}
void BM_GameLevel15FrameTime(benchmark::State& state) {
  BM_GameLevelFrameTime(state);
}
BENCHMARK(BM_GameLevel1FrameTime)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GameLevel8FrameTime)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GameLevel15FrameTime)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MapLevel1FrameTime(benchmark::State& state) {
  Run run;
  for (auto _ : state) {
    physics_test::LevelHarness level(0, 0);
    // The window drives through the player's driver seat, as in the game.
    TruckDriver& seat = level.engine().create_object("Player").add_component<TruckDriver>();
    seat.Vehicle = {level.truck().object};
    adsdk::testing::FakeHost host;
    adsdk::Simulator sdk(host);
    auto opened = render::Frontend::create(level.engine(), sdk, offscreen());
    if (!opened) {
      state.SkipWithError(opened.message().c_str());
      return;
    }
    const std::unique_ptr<render::Frontend> front = std::move(opened).value();
    // The player holds the throttle: the truck drives off and the view moves every frame.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    front->handle_event(e);
    front->frame(engine::kFrameTicks);
    run = time_frames(*front);
  }
  report(state, run);
  state.SetLabel("600 frames of the map's level 1 at 1280x720, throttle held");
}
BENCHMARK(BM_MapLevel1FrameTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
#endif  // TG_HAVE_RENDER
