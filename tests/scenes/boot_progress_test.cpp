// The splash's bar, in the real boot scene: it fills with the game time the boot waits on, is
// full as the menu opens, and stands still while the application is paused.
#include "scenes/boot_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/program.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "scenes/loding.h"
#include "state/scene_ids.h"

namespace {

class BootProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = app::Program::create({});
    ASSERT_TRUE(created.ok()) << created.message();
    program_ = std::move(created).value();
    program_->boot();
    frames(1);
  }
  engine::Engine& engine() { return program_->engine(); }
  BootProgress* bar() {
    for (engine::GameObject* root : engine().roots())
      if (root->name() == "Boot" && root->live()) return root->get_component<BootProgress>();
    return nullptr;
  }
  // Frames of 1/60 s; a full-screen ad (the app-open one at 6 s) is closed after half a second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine().step(engine::kFrameTicks);
      if (program_->sdk().onscreen_ad() && ++ad_frames_ >= 30) {
        program_->sdk().user_close();
        ad_frames_ = 0;
      }
    }
  }
  std::unique_ptr<app::Program> program_;
  int ad_frames_ = 0;
};

TEST_F(BootProgressTest, FillsOverTheBootsWaitAndIsFullAsTheMenuOpens) {
  BootProgress* b = bar();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->fill, nullptr);
  ASSERT_NE(b->caption, nullptr);
  EXPECT_FLOAT_EQ(b->seconds, loding::kBootSeconds);
  EXPECT_LT(b->progress(), 0.01f);
  struct Mark {
    int frame;  // since the scene's start
    float progress;
    const char* caption;
  };
  int at = 1;
  float last = b->progress();
  // Marks clear of a percent's edge, so a frame either way reads the same.
  for (const Mark& m :
       {Mark{100, 100 / 450.0f, "Loading 22%"}, Mark{235, 235 / 450.0f, "Loading 52%"},
        Mark{300, 300 / 450.0f, "Loading 66%"}}) {
    frames(m.frame - at);
    at = m.frame;
    EXPECT_NEAR(b->progress(), m.progress, 1.0f / 450) << "frame " << m.frame;
    EXPECT_GE(b->progress(), last);
    last = b->progress();
    EXPECT_NEAR(b->fill->rect.w, b->full_width * b->progress(), 0.01f);
    EXPECT_EQ(b->caption->text, m.caption) << "frame " << m.frame;
  }
  // Up to the last frame of the boot, through the app-open ad at 6 s (whose pause stops the
  // clock and the bar alike).
  while (engine().active_scene_index() == scene_ids::kBoot && bar()) {
    last = bar()->progress();
    frames(1);
  }
  EXPECT_EQ(engine().active_scene_index(), scene_ids::kMenu);
  EXPECT_GT(last, 0.99f) << "the menu opened before the bar was full";
}

TEST_F(BootProgressTest, StandsStillWhileTheApplicationIsPaused) {
  frames(60);
  BootProgress* b = bar();
  ASSERT_NE(b, nullptr);
  const float before = b->progress();
  const float width = b->fill->rect.w;
  engine().set_paused(true);
  frames(120);
  EXPECT_EQ(b->progress(), before);
  EXPECT_EQ(b->fill->rect.w, width);
  engine().set_paused(false);
  frames(60);
  EXPECT_NEAR(b->progress(), before + 60 / 450.0f, 2.0f / 450);
}

}  // namespace
