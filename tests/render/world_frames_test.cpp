// What a frame of the world costs the GPU, drawn off-screen: the first frame lays the world out,
// a frame in which nothing moved sends nothing, a frame in which the truck moved sends only its
// shadows; every draw is counted by shader, and only the terrain chunks in view are drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "adsdk/fake_host.h"
#include "physics/level_harness.h"
#include "render/frontend.h"
#include "render/world_renderer.h"

namespace {

class WorldFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = std::make_unique<physics_test::LevelHarness>(0, 0);
    level_->frames(30);
    render::FrontendOptions options;
    options.offscreen = true;
    options.sound = false;
    auto opened = render::Frontend::create(level_->engine(), sdk_, options);
    ASSERT_TRUE(opened.ok()) << opened.message();
    front_ = std::move(opened).value();
  }
  const render::RenderStats& frame() {
    front_->frame(engine::kFrameTicks);
    return front_->world_renderer().stats();
  }

  std::unique_ptr<physics_test::LevelHarness> level_;
  adsdk::testing::FakeHost host_;
  adsdk::Simulator sdk_{host_};
  std::unique_ptr<render::Frontend> front_;
};

TEST_F(WorldFrames, OnlyWhatChangedIsSent) {
  const render::RenderStats first = frame();
  // The terrain, its roads and scenery, the truck's model and wheels, its shadows.
  EXPECT_GE(first.uploads, 5);
  EXPECT_GT(first.upload_bytes, 1'000'000);

  level_->engine().set_paused(true);
  frame();
  const render::RenderStats still = frame();
  EXPECT_EQ(still.uploads, 0) << "nothing moved, nothing is sent";
  EXPECT_EQ(still.upload_bytes, 0);
  EXPECT_GT(still.draw_calls, 0) << "and the world is drawn all the same";

  level_->engine().set_paused(false);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  front_->handle_event(e);
  for (int i = 0; i < 20; ++i) frame();
  const render::RenderStats moving = frame();
  EXPECT_EQ(moving.uploads, 1) << "the shadows follow the truck; nothing else is sent";
  EXPECT_GT(moving.upload_bytes, 0);
  EXPECT_LT(moving.upload_bytes, 50'000);
}

TEST_F(WorldFrames, DrawsAreCountedByShaderAndOnlyChunksInViewAreDrawn) {
  frame();
  const render::RenderStats& s = frame();
  EXPECT_EQ(s.draw_calls, std::accumulate(s.draws_by_shader.begin(), s.draws_by_shader.end(), 0));
  EXPECT_EQ(s.triangles,
            std::accumulate(s.triangles_by_shader.begin(), s.triangles_by_shader.end(), 0LL));
  for (const render::Shader shader :
       {render::Shader::kSky, render::Shader::kTerrain, render::Shader::kRoad, render::Shader::kLit,
        render::Shader::kBlob})
    EXPECT_GT(s.draws_by_shader[static_cast<std::size_t>(shader)], 0)
        << render::shader_name(shader);
  EXPECT_EQ(s.triangles_by_shader[static_cast<std::size_t>(render::Shader::kSky)], 1);
  // The camera looks along the road: a good part of the map is behind it or beside the view.
  const int chunks = front_->world_renderer().chunks_drawn();
  EXPECT_GT(chunks, 10);
  EXPECT_LT(chunks, 256 * 3 / 4);
  // Far chunks are coarse: the terrain drawn is a small part of the grid's triangles at full
  // detail.
  EXPECT_LT(s.triangles_by_shader[static_cast<std::size_t>(render::Shader::kTerrain)],
            chunks * 512 / 2);

  // Counting pixels is for measuring: each shader's pixels, at least the screen's between them.
  front_->world_renderer().set_measure_samples(true);
  const render::RenderStats& m = frame();
  front_->world_renderer().set_measure_samples(false);
  const long long pixels =
      std::accumulate(m.samples_by_shader.begin(), m.samples_by_shader.end(), 0LL);
  EXPECT_GE(pixels, 1280LL * 720);
  EXPECT_GT(m.samples_by_shader[static_cast<std::size_t>(render::Shader::kTerrain)],
            1280LL * 720 / 4);
}

}  // namespace
