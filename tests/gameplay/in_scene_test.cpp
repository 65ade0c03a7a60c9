// The truck and control-mode selection, the sound toggle and the spinning markers, through the
// real gameplay scene.
#include <cmath>

#include "engine/ui.h"
#include "gameplay/gameplay.h"
#include "gameplay/set_control.h"
#include "gameplay/sound.h"
#include "gameplay/timer.h"
#include "gameplay_fixture.h"
#include "vehicle/mobile_controller.h"

namespace gameplay_test {
namespace {

using vehicle::ControllerMode;
using vehicle::MobileController;

class InSceneTest : public GameplayScene {
 protected:
  // Looks the component up again on each call, so a test that loads the scene several times does
  // not keep a reference from an earlier load.
  SetControl& controls() { return *find<SetControl>(); }
  // Which of ster, tillt and Both are on, as "stB" letters ("-" for off).
  std::string mode_buttons() {
    SetControl& s = controls();
    return std::string(s.ster->active_self() ? "s" : "-") + (s.tillt->active_self() ? "t" : "-") +
           (s.Both->active_self() ? "B" : "-");
  }
  // Returns indices rather than a count, so one comparison shows both that the wanted truck is on
  // and that no other is.
  std::vector<std::size_t> trucks_on() {
    std::vector<std::size_t> on;
    for (std::size_t i = 0; i < controls().Vehicle.size(); ++i)
      if (controls().Vehicle[i]->active_self()) on.push_back(i);
    return on;
  }
};

// One stored Control value with the mode and buttons expected after the load. The visible button
// is the one that leads to the next mode, not the current one: SteeringWheel shows "-t-", and
// pressing tillt gives Gyroscope.
struct ModeCase {
  std::int32_t control;
  ControllerMode mode;
  std::string_view buttons;
};

TEST_F(InSceneTest, SavedControlModeIsAppliedWhenTheSceneLoads) {
  constexpr ModeCase kCases[] = {
      {0, ControllerMode::SteeringWheel, "-t-"},
      {1, ControllerMode::Gyroscope, "--B"},
      {2, ControllerMode::TouchScreen, "s--"},
  };
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE("Control " + std::to_string(c.control));
    // The mode is static and not tied to a scene object, so it could carry over from the row
    // before. Joystick is expected by no row, so a load that applied nothing would fail.
    MobileController::set_mode(ControllerMode::Joystick);
    prefs().set_int(keys::kControl, c.control);
    load(0);
    EXPECT_EQ(MobileController::mode(), c.mode);
    EXPECT_EQ(mode_buttons(), c.buttons);
    // Applying the saved mode must leave the stored value as it was.
    EXPECT_EQ(prefs().get_int(keys::kControl), c.control);
  }
}

TEST_F(InSceneTest, AbsentControlMeansTheSteeringWheel) {
  load(0);
  EXPECT_EQ(MobileController::mode(), ControllerMode::SteeringWheel);
  EXPECT_EQ(mode_buttons(), "-t-");
}

TEST_F(InSceneTest, UnknownControlLeavesModeAndButtonsAsTheyWere) {
  // Gyroscope differs from the mode that an absent Control gives, so a silent fall back to the
  // wheel would show here.
  MobileController::set_mode(ControllerMode::Gyroscope);
  prefs().set_int(keys::kControl, 7);
  load(0);
  EXPECT_EQ(MobileController::mode(), ControllerMode::Gyroscope);
  EXPECT_EQ(mode_buttons(), "-t-");  // the scene's own layout
  EXPECT_EQ(prefs().get_int(keys::kControl), 7);
  EXPECT_EQ(log_texts(),
            std::vector<std::string>{
                "SetControl: Control 7 is not a control mode; the mode stays as it was"});
}

TEST_F(InSceneTest, VisibleModeButtonCyclesWheelTiltButtons) {
  load(0);
  struct Step {
    // A pointer to member names the button without an object, so each step resolves it against the
    // SetControl found at that moment.
    engine::GameObject* SetControl::*button;
    ControllerMode mode;
    std::string_view buttons;
    std::int32_t control;
  };
  // Each row presses the button that the row before left visible, starting from "-t-", so the
  // order matters. The fourth row repeats the first to show that the cycle closes.
  constexpr Step kCycle[] = {
      {&SetControl::tillt, ControllerMode::Gyroscope, "--B", 1},
      {&SetControl::Both, ControllerMode::TouchScreen, "s--", 2},
      {&SetControl::ster, ControllerMode::SteeringWheel, "-t-", 0},
      {&SetControl::tillt, ControllerMode::Gyroscope, "--B", 1},
  };
  for (const Step& s : kCycle) {
    auto* b = (controls().*s.button)->get_component<engine::Button>();
    ASSERT_TRUE(b->press());
    EXPECT_EQ(MobileController::mode(), s.mode);
    EXPECT_EQ(mode_buttons(), s.buttons);
    EXPECT_EQ(prefs().get_int(keys::kControl), s.control);
  }
  // Hidden buttons cannot be pressed.
  EXPECT_FALSE(controls().ster->get_component<engine::Button>()->press());
}

TEST_F(InSceneTest, SavedTruckIsTheOnlyOneOn) {
  for (std::int32_t car = 0; car < keys::kTruckCount; ++car) {
    SCOPED_TRACE("Car " + std::to_string(car));
    prefs().set_int(keys::kCar, car);
    load(0);
    EXPECT_EQ(controls().Vehicle.size(), 9u);
    EXPECT_EQ(trucks_on(), std::vector<std::size_t>{static_cast<std::size_t>(car)});
    // The finish tests use this same tag for the contact that wins, so the selected truck has to
    // carry it.
    EXPECT_EQ(controls().Vehicle[static_cast<std::size_t>(car)]->tag(), "comp");
  }
}

TEST_F(InSceneTest, TruckIndexOutsideTheListShowsNoneAndSaysSo) {
  // With 9 entries, 9 is the first index past the end and -1 the first below the start; the
  // largest value guards against arithmetic on the index that overflows.
  for (std::int32_t car : {9, -1, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE("Car " + std::to_string(car));
    prefs().set_int(keys::kCar, car);
    // The log capture runs for the whole test and keeps the lines of earlier passes, so each pass
    // counts from here and expects exactly one more.
    const std::size_t lines = log_texts().size();
    load(0);
    EXPECT_TRUE(trucks_on().empty());
    const auto texts = log_texts();
    ASSERT_EQ(texts.size(), lines + 1);
    EXPECT_EQ(texts.back(), "SetControl: no truck " + std::to_string(car) +
                                " in Vehicle (9 entries); none switched on");
    // The mode is still applied.
    EXPECT_EQ(mode_buttons(), "-t-");
  }
}

TEST_F(InSceneTest, SoundToggleSwitchesTheGlobalPauseAndLogsTheFace) {
  load(0);
  sound& s = *find<sound>();
  EXPECT_TRUE(s.soundoff->active_self());
  EXPECT_FALSE(s.soundon->active_self());
  ASSERT_TRUE(s.soundoff->get_component<engine::Button>()->press());
  EXPECT_TRUE(e().audio().paused());
  EXPECT_TRUE(s.soundon->active_self());
  EXPECT_FALSE(s.soundoff->active_self());
  ASSERT_TRUE(s.soundon->get_component<engine::Button>()->press());
  EXPECT_FALSE(e().audio().paused());
  EXPECT_TRUE(s.soundoff->active_self());
  EXPECT_FALSE(s.soundon->active_self());
  // The log names the button that appears, not the state of the sound: pausing shows soundon and
  // logs "On".
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"On", "Off"}));
  // The volume is a separate control.
  EXPECT_FLOAT_EQ(e().audio().volume(), 1.0f);
}

TEST_F(InSceneTest, ANewSceneStartsTheToggleAsPlayingWhateverThePauseHolds) {
  load(0);
  find<sound>()->switching();
  load(0);
  EXPECT_TRUE(e().audio().paused());
  // The pause outlives the load but the toggle's own state does not. It starts as playing, so this
  // second switch pauses again instead of resuming, and "On" is logged twice.
  find<sound>()->switching();
  EXPECT_TRUE(e().audio().paused());
  EXPECT_EQ(log_texts(), (std::vector<std::string>{"On", "On"}));
}

// The spin of a marker about its own z axis, in degrees.
float spin_degrees(const engine::GameObject& o) {
  // A turn by t about z has z = sin(t/2) and w = cos(t/2), so twice the arctangent gives t back.
  // For 50 degrees, z is about 0.423 and w about 0.906. This holds only while x and y are zero.
  const engine::Quat q = o.transform().local_rotation();
  return 2.0f * std::atan2(q.z, q.w) * engine::kRadToDeg;
}

TEST_F(InSceneTest, MarkersSpinFiveHundredDegreesPerGameSecond) {
  load(10);
  engine::GameObject* beacon = find<gameplay>()->Level[10]->find("Beacon");
  ASSERT_NE(beacon, nullptr);
  frames(1);
  const float a0 = spin_degrees(*beacon);
  frames(6);  // 0.1 s: 50 degrees
  // The remainder folds the difference into -180 to 180, so an angle that wraps between the two
  // readings does no harm. The expected turn must stay below 180 degrees for this to work.
  EXPECT_NEAR(std::remainder(spin_degrees(*beacon) - a0, 360.0f), 50.0f, 0.01f);

  // Paused at 0.0001 the marker turns 0.05 degrees per real second.
  find<Timer>()->Puse();
  frames(1);
  const float a1 = spin_degrees(*beacon);
  // The helper counts real frames, not game time: 20 s at 0.05 degrees per second make the 1
  // degree expected below.
  seconds(20);
  EXPECT_NEAR(std::remainder(spin_degrees(*beacon) - a1, 360.0f), 1.0f, 0.02f);
}

}  // namespace
}  // namespace gameplay_test
