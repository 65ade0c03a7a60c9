#include "physics/trigger_volume.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "physics/level_harness.h"
#include "physics/rigid_body.h"

namespace physics_test {
namespace {

// A box dropped through a volume hanging in the air, over a static floor.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneTable table;
    table.add(
        {0, "t", [this](engine::Engine& e) {
           world = &e.create_object("World").add_component<physics::PhysicsWorld>();
           engine::GameObject& floor = e.create_object("Floor");
           floor.add_component<physics::RigidBody>(*world, physics::Shape::box({20, 0.5f, 20}));
           zone = &e.create_object("Zone");
           zone->transform().set_position({0, 6, 0});
           volume =
               &zone->add_component<physics::TriggerVolume>(*world, physics::Shape::box({2, 1, 2}));
           zone_log = &zone->add_component<ContactRecorder>();
           box = &e.create_object("Box");
           box->set_tag("drop");
           box->transform().set_position({0, 10, 0});
           physics::RigidBodyDesc d;
           d.mass = 10;
           body = &box->add_component<physics::RigidBody>(
               *world, physics::Shape::box({0.3f, 0.3f, 0.3f}), d);
           box_log = &box->add_component<ContactRecorder>();
         }});
    engine_ = std::make_unique<engine::Engine>(engine::make_memory_store(),
                                               engine::Settings(schema_), std::move(table));
    engine_->load_scene(0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(engine::kFrameTicks);
  }
  engine::SettingsSchema schema_;
  std::unique_ptr<engine::Engine> engine_;
  physics::PhysicsWorld* world = nullptr;
  engine::GameObject* zone = nullptr;
  engine::GameObject* box = nullptr;
  physics::TriggerVolume* volume = nullptr;
  physics::RigidBody* body = nullptr;
  ContactRecorder* zone_log = nullptr;
  ContactRecorder* box_log = nullptr;
};

TEST_F(TriggerTest, FallingBoxEntersThenLeavesAndBothSidesHear) {
  frames(40);  // about 1.6 m of fall: above the volume still
  EXPECT_TRUE(zone_log->entered.empty());
  frames(140);
  EXPECT_EQ(zone_log->entered, std::vector<std::string>{"drop"});
  EXPECT_EQ(zone_log->left, std::vector<std::string>{"drop"});
  EXPECT_EQ(box_log->entered, std::vector<std::string>{"Untagged"});
  EXPECT_EQ(box_log->left, std::vector<std::string>{"Untagged"});
  // At rest on the floor, written back to its object.
  EXPECT_NEAR(box->transform().position().y, 0.8f, 0.05f);
}

TEST_F(TriggerTest, SwitchingTheVolumeOffEndsContactsWithoutExitCalls) {
  frames(52);
  ASSERT_EQ(zone_log->entered.size(), 1u);
  ASSERT_TRUE(volume->contains(*body));
  zone->set_active(false);
  frames(120);
  EXPECT_TRUE(zone_log->left.empty());
  EXPECT_FALSE(volume->in_simulation());
}

TEST_F(TriggerTest, GameTimeScaleSlowsTheWorld) {
  engine_->time().set_time_scale(0.001f);
  frames(600);
  EXPECT_NEAR(box->transform().position().y, 10.0f, 0.01f);
  EXPECT_LE(world->steps(), 1);
}

TEST_F(TriggerTest, ABrokenPoseFromGameCodeIsMended) {
  frames(10);
  box->transform().set_position({std::nanf(""), 1, 1});
  frames(2);
  const engine::Vec3 p = box->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_GE(world->stats().non_finite_resets, 1);
}

TEST_F(TriggerTest, ABodyLeavingTheMapIsTakenOutOfPlay) {
  body->teleport({100, 10, 0}, {});  // beside the floor
  body->set_velocity({0, -90, 0}, {});
  frames(120);
  EXPECT_FALSE(body->in_simulation());
  EXPECT_GE(world->stats().out_of_bounds, 1);
  EXPECT_TRUE(std::isfinite(box->transform().position().y));
}

}  // namespace
}  // namespace physics_test
