// The gameplay scene's world: the physics world with the map, the chosen truck the only one in
// it, the driver's seat fed by a source, and the same inputs giving the same world.
#include <cmath>
#include <memory>

#include "gameplay/gameplay_fixture.h"
#include "gameplay/set_control.h"
#include "gameplay/truck_driver.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/trigger_volume.h"
#include "vehicle/truck.h"

namespace gameplay_test {
namespace {

class GameplayWorld : public GameplayScene {
 protected:
  void play(std::int32_t level, std::int32_t car) {
    prefs().set_int(keys::kCar, car);
    load(level);
  }
  TruckDriver& driver() { return *find<TruckDriver>(); }
  physics::PhysicsWorld& world() { return *find<physics::PhysicsWorld>(); }
  // Every body of a truck object: the chassis, the cargo boxes and the volume over the bed.
  static std::vector<physics::Body*> bodies_of(engine::GameObject& truck) {
    std::vector<physics::Body*> out;
    std::vector<engine::GameObject*> stack{&truck};
    while (!stack.empty()) {
      engine::GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components())
        if (auto* b = dynamic_cast<physics::Body*>(c.get())) out.push_back(b);
      for (std::size_t i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
    }
    return out;
  }
  // Every body's pose after a scripted drive of a few seconds: weaving under part throttle, with
  // a dab of the brake now and then.
  std::uint64_t drive_hash(std::int32_t level, float weave) {
    play(level, 2);
    auto frame = std::make_shared<int>(0);
    driver().set_source([frame, weave](const vehicle::Truck&, float) {
      ++*frame;
      return vehicle::DriverInput{std::sin(static_cast<float>(*frame) * weave), 0.7f,
                                  *frame % 240 < 20 ? 0.4f : 0.0f};
    });
    seconds(8);
    return world().state_hash();
  }
};

TEST_F(GameplayWorld, OnlyTheChosenTruckIsInThePhysicsWorld) {
  for (std::int32_t car : {0, 4, 8}) {
    SCOPED_TRACE("Car " + std::to_string(car));
    play(3, car);
    // Before the car is switched on no truck is in the world; after it only the chosen one is.
    for (int phase = 0; phase < 2; ++phase) {
      const auto& trucks = find<SetControl>()->Vehicle;
      ASSERT_EQ(trucks.size(), 9u);
      for (std::size_t i = 0; i < trucks.size(); ++i) {
        const std::vector<physics::Body*> bodies = bodies_of(*trucks[i]);
        EXPECT_GT(bodies.size(), 3u);
        for (physics::Body* b : bodies)
          EXPECT_EQ(b->in_simulation(), phase == 1 && static_cast<std::int32_t>(i) == car)
              << trucks[i]->name() << " phase " << phase;
      }
      seconds(1);
    }
    ASSERT_NE(driver().truck(), nullptr);
    EXPECT_EQ(&driver().truck()->game_object(),
              find<SetControl>()->Vehicle[static_cast<std::size_t>(car)]);
  }
}

TEST_F(GameplayWorld, TheSeatHandsTheSourcesInputToTheTruckInTheCurrentMode) {
  play(0, 1);
  seconds(0.5);
  vehicle::RawControls raw;
  raw.wheel_degrees = -135;  // half a turn to the left
  raw.tilt_degrees = 35;     // tilted fully right
  raw.right = true;
  raw.gas = 0.5f;
  driver().set_source(TruckDriver::phone_controls([&raw] { return raw; }));
  struct Case {
    void (SetControl::*mode)();
    float steer;
  };
  // The wheel and the tilt are analogue: they steer at once.
  for (const Case& c : {Case{&SetControl::Steer, -0.5f}, Case{&SetControl::Tilt, 1.0f},
                        Case{&SetControl::Steer, -0.5f}}) {
    (find<SetControl>()->*c.mode)();
    frames(1);
    ASSERT_NE(driver().truck(), nullptr);
    EXPECT_FLOAT_EQ(driver().truck()->input().steer, c.steer);
    EXPECT_FLOAT_EQ(driver().truck()->input().throttle, 0.5f);
  }
  // A touch button is on or off: the seat eases the wheels over to it.
  find<SetControl>()->BothWay();
  frames(1);
  EXPECT_GT(driver().truck()->input().steer, 0.0f);
  EXPECT_LT(driver().truck()->input().steer, 0.1f);
  seconds(1);
  EXPECT_GT(driver().truck()->input().steer, 0.5f);
  EXPECT_FLOAT_EQ(driver().truck()->input().throttle, 0.5f);
}

TEST_F(GameplayWorld, TheResetControlPutsTheTruckBackAtTheStart) {
  play(1, 0);
  seconds(1);
  vehicle::Truck* truck = driver().truck();
  ASSERT_NE(truck, nullptr);
  const engine::Vec3 start = truck->game_object().transform().position();
  truck->chassis()->teleport(start + engine::Vec3{6, 3, 2}, engine::Quat::euler({0, 10, 90}));
  driver().reset();
  seconds(vehicle::Truck::kResetDelay + 0.5);
  EXPECT_EQ(truck->resets(), 1);
  const engine::Vec3 p = truck->game_object().transform().position();
  EXPECT_LT(std::hypot(p.x - start.x, p.z - start.z), 1.0f);
  EXPECT_FALSE(truck->upside_down());
}

TEST_F(GameplayWorld, TheSameInputsGiveTheSameWorldThroughTheScene) {
  const std::uint64_t a = drive_hash(4, 0.02f);
  const std::uint64_t b = drive_hash(4, 0.02f);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, drive_hash(4, 0.03f));
}

}  // namespace
}  // namespace gameplay_test
