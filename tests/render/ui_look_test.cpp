// How the painter shows a button's state, and that the menu's groups of choices show the chosen
// one rather than greying it like a button that cannot be used; the chase camera's snap to a new
// truck.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "menu/menu_fixture.h"
#include "render/chase_camera.h"
#include "render/ui_painter.h"
#include "support/test_engine.h"

namespace {

using render::ButtonLook;

TEST(ButtonLook, ChosenOnlyForAChoiceThatIsNotInteractable) {
  struct Case {
    bool choice, interactable, enabled;
    ButtonLook want;
  };
  const Case cases[] = {
      {false, true, true, ButtonLook::kNormal},
      {false, false, true, ButtonLook::kGreyed},
      {false, true, false, ButtonLook::kGreyed},
      {true, true, true, ButtonLook::kNormal},
      {true, false, true, ButtonLook::kChosen},
      // A disabled component ignores presses whatever the group says.
      {true, false, false, ButtonLook::kGreyed},
      {true, true, false, ButtonLook::kGreyed},
  };
  for (const Case& c : cases) {
    engine::Button* button = nullptr;
    testing_support::TestEngine te(
        [&](engine::Engine& e) { button = &e.create_object("B").add_component<engine::Button>(); });
    te.load();
    ASSERT_NE(button, nullptr);
    engine::Button& b = *button;
    b.choice = c.choice;
    b.interactable = c.interactable;
    b.set_enabled(c.enabled);
    EXPECT_EQ(render::button_look(b), c.want)
        << "choice " << c.choice << " interactable " << c.interactable << " enabled " << c.enabled;
  }
}

}  // namespace

namespace menu_test {
namespace {

// Pressing each member of a group shows it as the chosen one and every other member as a button
// that can be pressed: none of them looks like a control that is out of use.
TEST_F(MenuScene, EachGroupOfChoicesShowsTheChosenOne) {
  using Field = engine::GameObject* MianMenu::*;
  struct Group {
    Field panel;
    std::vector<Field> members;
  };
  const Group groups[] = {
      {&MianMenu::Setting_Pannel, {&MianMenu::SoundOn, &MianMenu::SoundOff}},
      {&MianMenu::Setting_Pannel, {&MianMenu::Ster, &MianMenu::Tillt, &MianMenu::Both}},
      {&MianMenu::Setting_Pannel, {&MianMenu::LeftDrive, &MianMenu::RightDrive}},
      {&MianMenu::Profile_Pannel, {&MianMenu::Face1, &MianMenu::Face2, &MianMenu::Face3}},
  };
  prefs().set_int("First", 1);
  open();
  for (const Group& g : groups) {
    menu().Main_Pannel->set_active(false);
    (menu().*g.panel)->set_active(true);
    // From the last: start-up has already chosen the first control mode.
    for (auto it = g.members.rbegin(); it != g.members.rend(); ++it) {
      const Field chosen = *it;
      engine::Button& pressed = button_of(menu().*chosen);
      ASSERT_TRUE(pressed.press()) << pressed.game_object().name();
      for (const Field other : g.members)
        EXPECT_EQ(render::button_look(button_of(menu().*other)),
                  other == chosen ? ButtonLook::kChosen : ButtonLook::kNormal)
            << "after " << pressed.game_object().name() << ": " << (menu().*other)->name();
    }
    (menu().*g.panel)->set_active(false);
  }
}

}  // namespace
}  // namespace menu_test

namespace {

render::Pose pose_at(float x, float z) {
  return {{x, 0, z}, engine::Quat{}};
}

// A level retried or the next one started puts a new truck near where the last one stopped: the
// camera stands behind it at once instead of swinging over from the old place.
TEST(ChaseCamera, SnapsBehindANewTruckAndEasesAfterTheSameOne) {
  const int first = 0, second = 0;
  render::ChaseCamera cam;
  cam.follow(pose_at(0, 0), 1.0f / 60, &first);
  const engine::Vec3 start = cam.eye();

  cam.follow(pose_at(10, 0), 1.0f / 60, &first);
  EXPECT_LT(cam.eye().x, 5.0f) << "the same truck 10 m on: the camera eases after it";

  cam.follow(pose_at(10, 0), 1.0f / 60, &second);
  EXPECT_FLOAT_EQ(cam.eye().x, start.x + 10) << "another truck: the camera stands behind it";
  EXPECT_FLOAT_EQ(cam.eye().z, start.z);
}

}  // namespace
