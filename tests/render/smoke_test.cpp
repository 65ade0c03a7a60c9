// The front end's smoke test: real screens of the game rendered off-screen (SDL's off-screen
// driver with Mesa's software OpenGL), each checked for what must be in the picture. The images
// are kept in the build tree for a human to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/object_path.h"
#include "app/screenshot.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "gameplay/truck_driver.h"
#include "render/ad_layer.h"
#include "render/ad_layout.h"
#include "render/canvas_layout.h"
#include "vehicle/truck.h"

namespace {

using render::FrameImage;
using render::PixelRect;

class RenderSmoke : public ::testing::Test {
 protected:
  void stage(const std::string& screen) {
    render::FrontendOptions front;
    front.offscreen = true;
    front.sound = false;
    session_.reset();
    auto created = app::ShotSession::create({}, front);
    ASSERT_TRUE(created.ok()) << created.message();
    session_ = std::move(created).value();
    const engine::Status staged = session_->stage(screen);
    ASSERT_TRUE(staged.ok()) << staged.message();
  }
  FrameImage shoot(const std::string& name, int frames = 3) {
    FrameImage image = session_->shoot(frames);
    std::filesystem::create_directories(TG_RENDER_SHOT_DIR);
    const engine::Status written =
        render::write_png(image, std::string(TG_RENDER_SHOT_DIR) + "/" + name + ".png");
    EXPECT_TRUE(written.ok()) << written.message();
    return image;
  }
  engine::Engine& engine() { return session_->program().engine(); }
  adsdk::Simulator& sdk() { return session_->program().sdk(); }

  // The object a controller's field names now, e.g. "Timer.countdownTextt".
  engine::GameObject* field_object(const std::string& path) {
    auto parts = app::split_path(path);
    app::Members m;
    if (!parts ||
        !app::collect_members(&engine(), session_->program().catalog(), parts->class_name, m))
      return nullptr;
    auto found = app::find_field(m, *parts);
    const engine::FieldAccess* f = found ? &*found : nullptr;
    return f && f->object ? f->object(0) : nullptr;
  }
  template <class W>
  PixelRect rect_of(const std::string& path) {
    engine::GameObject* o = field_object(path);
    const W* w = o ? o->get_component<W>() : nullptr;
    if (!w) {
      ADD_FAILURE() << path << " has no widget";
      return {};
    }
    return render::layout(*w, session_->front().view());
  }

  // A picture with content: many colours over the frame.
  static void expect_not_blank(const FrameImage& img) {
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GE(img.distinct_colours({0, 0, 1280, 720}, 64), 32);
  }

  // Every visible button shows its face and label.
  void expect_buttons_drawn(const FrameImage& img) {
    int seen = 0;
    for (const render::UiItem& i : render::collect_ui(engine(), session_->front().view())) {
      auto* b = dynamic_cast<engine::Button*>(i.widget);
      if (!b || b->label.empty()) continue;
      ++seen;
      EXPECT_GE(img.distinct_colours(i.rect), 3)
          << b->game_object().name() << " \"" << b->label << "\"";
    }
    EXPECT_GT(seen, 0);
  }

  void click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    session_->front().handle_event(e);
    e.type = SDL_MOUSEBUTTONUP;
    session_->front().handle_event(e);
  }
  void hold(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    session_->front().handle_event(e);
  }
  void key(SDL_Keycode k) {
    hold(k, true);
    hold(k, false);
  }
  TruckDriver* seat() {
    for (engine::GameObject* root : engine().roots())
      if (root->name() == "Player") return root->get_component<TruckDriver>();
    return nullptr;
  }

  std::unique_ptr<app::ShotSession> session_;
};

bool near_white(const FrameImage::Mean& m) {
  return m.r > 200 && m.g > 200 && m.b > 200;
}

// Pixels of a rectangle that are sky blue: clearly more blue than red or green, as neither
// grass, rock, road nor the HUD is.
int sky_pixels(const FrameImage& img, const PixelRect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      const std::uint32_t p = img.pixel(x, y);
      const int red = static_cast<int>(p >> 24), green = static_cast<int>((p >> 16) & 0xff),
                blue = static_cast<int>((p >> 8) & 0xff);
      n += blue > red + 40 && blue > green + 20;
    }
  return n;
}

TEST_F(RenderSmoke, MainMenuWithItsBannersInTheirCorners) {
  stage("menu");
  const FrameImage img = shoot("menu");
  expect_not_blank(img);
  expect_buttons_drawn(img);
  const auto banners = sdk().visible_banners();
  ASSERT_FALSE(banners.empty()) << "the menu shows banners";
  for (const adsdk::BannerRecord& b : banners) {
    const PixelRect r =
        render::banner_rect(b.size, b.position, sdk().screen(), img.width, img.height);
    SCOPED_TRACE(b.unit + " at " + std::string(adsdk::to_string(b.position)));
    EXPECT_TRUE(near_white(img.mean(r)));
    // The rectangle sits at its corner: white just inside the window's corner, the menu just past
    // the banner's inner edge.
    const bool right =
        b.position == adsdk::AdPosition::kTopRight || b.position == adsdk::AdPosition::kBottomRight;
    const bool bottom = b.position == adsdk::AdPosition::kBottomLeft ||
                        b.position == adsdk::AdPosition::kBottomRight;
    const bool cornered = right || bottom || b.position == adsdk::AdPosition::kTopLeft;
    if (cornered) {
      const float cx = right ? img.width - 10.0f : 6.0f, cy = bottom ? img.height - 10.0f : 6.0f;
      EXPECT_TRUE(near_white(img.mean({cx, cy, 4, 4})));
      const float outside_x = right ? r.x - 10 : r.x + r.w + 6;
      EXPECT_FALSE(near_white(img.mean({outside_x, r.y + r.h / 2, 4, 4})));
    }
    EXPECT_GE(img.distinct_colours(r), 3) << "its \"Test Ad\" label";
  }
}

TEST_F(RenderSmoke, GarageShowsTheTruckAndThePlayButton) {
  stage("garage");
  const FrameImage img = shoot("garage");
  expect_not_blank(img);
  expect_buttons_drawn(img);
  engine::GameObject* play = field_object("MianMenu.PlayButton");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->active_in_hierarchy());
  const PixelRect r = rect_of<engine::Button>("MianMenu.PlayButton");
  const auto inside = img.mean({r.x + 4, r.y + 4, 8, 8}),
             beside = img.mean({r.x - 20, r.y + 4, 8, 8});
  EXPECT_GT(
      std::abs(inside.r - beside.r) + std::abs(inside.g - beside.g) + std::abs(inside.b - beside.b),
      40);
}

TEST_F(RenderSmoke, LevelOneInPlayAndTheCountdownMoves) {
  stage("gameplay:1");
  const FrameImage first = shoot("gameplay-1");
  expect_not_blank(first);
  // Sky above, ground below the horizon. Hills may hide much of the sky, so the upper third only
  // has to show a fair patch of it; the lower third, where the truck and the road are, almost none.
  const PixelRect upper{0, 0, 1280, 240}, lower{0, 480, 1280, 240};
  EXPECT_GT(sky_pixels(first, upper), 1280 * 240 / 20) << "a blue sky over the hills";
  EXPECT_LT(sky_pixels(first, lower), 1280 * 240 / 50) << "ground unlike the sky";

  const PixelRect countdown = rect_of<engine::Text>("Timer.countdownTextt");
  EXPECT_GE(first.distinct_colours(countdown), 3) << "the countdown is drawn";
  engine::GameObject* pause = nullptr;
  for (const render::UiItem& i : render::collect_ui(engine(), session_->front().view()))
    if (i.widget->game_object().name() == "PauseButton") pause = &i.widget->game_object();
  ASSERT_NE(pause, nullptr);
  const PixelRect pause_rect =
      render::layout(*pause->get_component<engine::Button>(), session_->front().view());
  const std::string before =
      field_object("Timer.countdownTextt")->get_component<engine::Text>()->text;

  const FrameImage later = shoot("gameplay-1-later", 75);
  const std::string after =
      field_object("Timer.countdownTextt")->get_component<engine::Text>()->text;
  EXPECT_NE(before, after);
  EXPECT_GT(later.differing_pixels(first, countdown), 20) << before << " then " << after;
  EXPECT_EQ(later.differing_pixels(first, pause_rect), 0) << "the HUD around it stays";
}

TEST_F(RenderSmoke, InterstitialOverGameplayPausesItUntilClosed) {
  stage("interstitial");
  const FrameImage img = shoot("interstitial");
  expect_not_blank(img);
  EXPECT_EQ(sdk().onscreen(), adsdk::Onscreen::kInterstitial);
  EXPECT_TRUE(engine().paused()) << "the ad takes the game to the background";
  // The ad covers the game: its own backdrop in the corners, its card in the middle.
  const auto corner = img.mean({0, 700, 40, 20});
  EXPECT_LT(corner.r + corner.g + corner.b, 120);
  EXPECT_TRUE(near_white(img.mean({300, 180, 100, 30})));
  const render::FullScreenLayout l =
      render::full_screen_layout(adsdk::Onscreen::kInterstitial, 1280, 720);
  EXPECT_GE(img.distinct_colours(l.close), 3) << "the close button";

  // The game behind does not move while the ad is up.
  const std::int64_t frames = engine().time().frame_count();
  session_->shoot(30);
  EXPECT_EQ(engine().time().frame_count(), frames);

  // A click on the close button ends the ad and the game goes on.
  click(l.close.x + l.close.w / 2, l.close.y + l.close.h / 2);
  const FrameImage after = shoot("interstitial-closed", 10);
  EXPECT_EQ(sdk().onscreen(), adsdk::Onscreen::kNone);
  EXPECT_FALSE(engine().paused());
  EXPECT_GT(engine().time().frame_count(), frames);
  EXPECT_GT(after.differing_pixels(img, {0, 0, 1280, 720}), 100000);
}

}  // namespace

namespace {

// Input reaches the game as a player's would: a click on a menu button, Escape for pause.
TEST_F(RenderSmoke, ClicksPressButtonsAndEscapePauses) {
  stage("menu");
  session_->shoot(1);
  engine::GameObject* settings = field_object("MianMenu.Setting_Pannel");
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->active_in_hierarchy());
  const render::UiItem* button = nullptr;
  const auto items = render::collect_ui(engine(), session_->front().view());
  for (const render::UiItem& i : items)
    if (auto* b = dynamic_cast<engine::Button*>(i.widget); b && b->label == "SETTINGS") button = &i;
  ASSERT_NE(button, nullptr);
  click(button->rect.x + button->rect.w / 2, button->rect.y + button->rect.h / 2);
  EXPECT_TRUE(settings->active_in_hierarchy());

  stage("gameplay:1");
  session_->shoot(1);
  engine::GameObject* pause_panel = field_object("Timer.pausepanel");
  ASSERT_NE(pause_panel, nullptr);
  EXPECT_FALSE(pause_panel->active_in_hierarchy());
  key(SDLK_ESCAPE);
  EXPECT_TRUE(pause_panel->active_in_hierarchy());
  EXPECT_FLOAT_EQ(engine().time().time_scale(), 0.0001f);
  // The pause asks for an interstitial: close it, then Escape again resumes.
  session_->run(0.1);
  if (sdk().onscreen() != adsdk::Onscreen::kNone) sdk().user_close();
  session_->shoot(2);
  key(SDLK_ESCAPE);
  EXPECT_FALSE(pause_panel->active_in_hierarchy());
  EXPECT_FLOAT_EQ(engine().time().time_scale(), 1.0f);
  shoot("gameplay-1-resumed");
}

// The window's controls reach the truck through the player's driver seat, which eases the keys
// in, in every control mode, and lets them go when the keys are released.
TEST_F(RenderSmoke, KeysDriveTheTruckThroughTheDriverSeat) {
  stage("gameplay:1");
  session_->shoot(1);
  ASSERT_NE(seat(), nullptr);
  EXPECT_TRUE(seat()->has_source()) << "the window sits in the seat";
  hold(SDLK_w, true);
  hold(SDLK_RIGHT, true);
  session_->shoot(2);
  const vehicle::Truck* truck = seat()->truck();
  ASSERT_NE(truck, nullptr);
  // A key is eased in, not thrown to full lock and full throttle.
  EXPECT_GT(truck->input().throttle, 0);
  EXPECT_LT(truck->input().throttle, 0.2f);
  EXPECT_GT(truck->input().steer, 0);
  EXPECT_LT(truck->input().steer, 0.2f);
  session_->shoot(60);
  EXPECT_FLOAT_EQ(truck->input().throttle, 1);
  EXPECT_GT(truck->input().steer, 0.3f)
      << vehicle::controller_mode_name(vehicle::MobileController::mode());
  EXPECT_FLOAT_EQ(session_->front().drive_input().throttle, 1);
  // Another control mode takes the same keys through the same seat.
  const vehicle::ControllerMode was = vehicle::MobileController::mode();
  key(SDLK_c);
  session_->shoot(2);
  EXPECT_NE(vehicle::MobileController::mode(), was);
  EXPECT_GT(truck->input().steer, 0.3f)
      << vehicle::controller_mode_name(vehicle::MobileController::mode());
  hold(SDLK_w, false);
  hold(SDLK_RIGHT, false);
  session_->shoot(60);
  EXPECT_FLOAT_EQ(truck->input().throttle, 0);
  EXPECT_FLOAT_EQ(truck->input().steer, 0);
}

}  // namespace

namespace {

// The step that loads a level leaves it as built: no body placed by physics yet, no readout
// filled. The window keeps the last picture (the loading panel) for that step and draws again from
// the next, so no flash of empty sky under a blank HUD comes between them.
TEST_F(RenderSmoke, TheStepThatLoadsALevelKeepsTheLastPicture) {
  stage("menu");
  session_->shoot(1);
  engine::Component* menu = nullptr;
  for (engine::Component* c : engine().all_components())
    if (c->class_name() == "MianMenu") menu = c;
  ASSERT_NE(menu, nullptr);
  // Asked for in a frame, as the launch routine asks: the load ends that frame's step.
  engine().invoke(
      *menu, [this] { engine().load_scene(std::string_view("gameplay")); }, 0);
  const int menu_index = engine().active_scene_index();
  for (int i = 0; i < 10 && engine().active_scene_index() == menu_index; ++i) {
    session_->front().frame(engine::kFrameTicks);
    if (engine().active_scene_index() == menu_index) {
      EXPECT_TRUE(session_->front().presented());
    }
  }
  ASSERT_NE(engine().active_scene_index(), menu_index);
  EXPECT_FALSE(session_->front().presented()) << "the step that loaded the level";
  engine::GameObject* cargo = field_object("Hud.CargoText");
  ASSERT_NE(cargo, nullptr);
  EXPECT_EQ(cargo->get_component<engine::Text>()->text, "BOXES") << "nothing has filled it yet";

  session_->front().frame(engine::kFrameTicks);
  EXPECT_TRUE(session_->front().presented());
}

}  // namespace
