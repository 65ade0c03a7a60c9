// The world as the physics holds it, drawn off-screen: the map's terrain with its road, the truck
// on it seen from behind, under the sky.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "adsdk/fake_host.h"
#include "physics/level_harness.h"
#include "render/frontend.h"

namespace {

TEST(RenderWorld, MapTerrainRoadAndTruckFromBehind) {
  physics_test::LevelHarness level(0, 0);
  level.frames(30);
  adsdk::testing::FakeHost host;
  adsdk::Simulator sdk(host);
  render::FrontendOptions options;
  options.offscreen = true;
  options.sound = false;
  auto opened = render::Frontend::create(level.engine(), sdk, options);
  ASSERT_TRUE(opened.ok()) << opened.message();
  const std::unique_ptr<render::Frontend> front = std::move(opened).value();
  render::FrameImage img;
  for (int i = 0; i < 3; ++i) front->frame(engine::kFrameTicks, &img);
  std::filesystem::create_directories(TG_RENDER_SHOT_DIR);
  const engine::Status written =
      render::write_png(img, std::string(TG_RENDER_SHOT_DIR) + "/world-level-1.png");
  ASSERT_TRUE(written.ok()) << written.message();

  EXPECT_GE(img.distinct_colours({0, 0, 1280, 720}, 256), 200);
  // Share of the pixels of a region that pass a test of their colour.
  const auto share = [&img](const render::PixelRect& r, auto test) {
    int n = 0, hit = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x, ++n) {
        const std::uint32_t p = img.pixel(x, y);
        hit += test(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                    static_cast<int>((p >> 8) & 0xff));
      }
    return static_cast<double>(hit) / n;
  };
  const auto blue = [](int r, int, int b) { return b > r + 60; };
  const auto asphalt = [](int r, int g, int b) {
    return std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 50 && r < 160;
  };
  const auto grass = [](int r, int g, int b) { return g > r + 25 && g > b + 25; };
  EXPECT_GT(share({0, 0, 1280, 120}, blue), 0.05) << "sky above the hills";
  // The camera trails the truck along its road: asphalt under the truck, grass beside the road.
  EXPECT_GT(share({500, 520, 280, 50}, asphalt), 0.3);
  EXPECT_GT(share({0, 200, 1280, 500}, grass), 0.3);
  EXPECT_LT(share({0, 200, 1280, 500}, asphalt), 0.5);
}

}  // namespace
