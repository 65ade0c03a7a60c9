// The garage's truck in 3D: the selected truck's model turns in its picture's place, in the
// truck's own paint, and the next truck's comes up when the player picks it.
#include "render/garage_preview.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/screenshot.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "render/canvas_layout.h"
#include "vehicle/truck_spec.h"

namespace {

class GaragePreview : public ::testing::Test {
 protected:
  void SetUp() override {
    render::FrontendOptions front;
    front.offscreen = true;
    front.sound = false;
    auto created = app::ShotSession::create({}, front);
    ASSERT_TRUE(created.ok()) << created.message();
    session_ = std::move(created).value();
    const engine::Status staged = session_->stage("garage");
    ASSERT_TRUE(staged.ok()) << staged.message();
  }
  std::vector<render::UiItem> items() {
    return render::collect_ui(session_->program().engine(), session_->front().view());
  }
  // The picture the preview stands in, and the truck it shows.
  render::PreviewSpot spot() {
    const auto s = render::find_garage_preview(items());
    EXPECT_TRUE(s.has_value()) << "the garage shows a truck";
    return s.value_or(render::PreviewSpot{});
  }
  void press(const std::string& label) {
    for (const render::UiItem& i : items())
      if (auto* b = dynamic_cast<engine::Button*>(i.widget); b && b->label == label) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(i.rect.x + i.rect.w / 2);
        e.button.y = static_cast<int>(i.rect.y + i.rect.h / 2);
        session_->front().handle_event(e);
        e.type = SDL_MOUSEBUTTONUP;
        session_->front().handle_event(e);
        return;
      }
    ADD_FAILURE() << "no button " << label;
  }
  // Pixels of the rectangle near a truck's paint (its lit and shaded sides alike: the hue).
  static int painted(const render::FrameImage& img, const render::PixelRect& r,
                     const vehicle::Colour& c) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const std::uint32_t p = img.pixel(x, y);
        const float pr = static_cast<float>(p >> 24), pg = static_cast<float>((p >> 16) & 0xff),
                    pb = static_cast<float>((p >> 8) & 0xff);
        const float sum = pr + pg + pb, want = c.r + c.g + c.b;
        if (sum < 60) continue;
        n += std::fabs(pr / sum - c.r / want) < 0.06f && std::fabs(pg / sum - c.g / want) < 0.06f &&
             std::fabs(pb / sum - c.b / want) < 0.06f;
      }
    return n;
  }

  std::unique_ptr<app::ShotSession> session_;
};

TEST_F(GaragePreview, TheSelectedTruckTurnsInItsPicturesPlace) {
  const render::FrameImage first = session_->shoot(2);
  const render::PreviewSpot s = spot();
  const render::PixelRect r = items()[s.item].rect;
  const vehicle::TruckSpec& truck = vehicle::truck_spec(s.truck);
  ASSERT_GT(r.w * r.h, 10000);
  // A model, not a flat picture: many colours, a fair part of them the truck's paint.
  EXPECT_GE(first.distinct_colours(r, 400), 200);
  EXPECT_GT(painted(first, r, truck.colour), static_cast<int>(r.w * r.h / 40)) << truck.name;
  // Just above the picture the garage is as it was.
  EXPECT_LE(first.distinct_colours({r.x + 10, r.y - 36, r.w - 20, 30}), 2);

  const render::FrameImage later = session_->shoot(45);
  EXPECT_GT(later.differing_pixels(first, r), static_cast<int>(r.w * r.h / 20)) << "it turns";
}

TEST_F(GaragePreview, PickingTheNextTruckShowsItsModel) {
  session_->shoot(2);
  const int before = spot().truck;
  press("NEXT >");
  const render::FrameImage img = session_->shoot(2);
  const render::PreviewSpot s = spot();
  ASSERT_NE(s.truck, before);
  const render::PixelRect r = items()[s.item].rect;
  const vehicle::TruckSpec &now = vehicle::truck_spec(s.truck), &was = vehicle::truck_spec(before);
  EXPECT_GT(painted(img, r, now.colour), static_cast<int>(r.w * r.h / 40)) << now.name;
  EXPECT_LT(painted(img, r, was.colour), painted(img, r, now.colour) / 4)
      << was.name << "'s paint is gone";
}

}  // namespace
