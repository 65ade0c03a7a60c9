#include "physics/trigger_volume.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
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

TEST_F(TriggerTest, NoRayMeetsAVolumeAndBulletsWorldHoldsNone) {
  // Beside the falling box, straight down through the volume onto the floor.
  const auto hit =
      world->raycast({1.5f, 20, 0}, {1.5f, -5, 0},
                     physics::kGroupDynamic | physics::kGroupStatic | physics::kGroupTrigger);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
  EXPECT_EQ(hit->body, engine_->roots()[1]->get_component<physics::RigidBody>());
  EXPECT_EQ(world->bt().getNumCollisionObjects(), 2);  // the floor and the box
}

// Records on which frame each trigger call came.
class FrameRecorder final : public engine::Component {
 public:
  std::string_view class_name() const override { return "FrameRecorder"; }
  void on_trigger_enter(engine::GameObject&) override { entered.push_back(frame()); }
  void on_trigger_exit(engine::GameObject&) override { left.push_back(frame()); }
  std::vector<std::int64_t> entered, left;

 private:
  std::int64_t frame() const { return engine().time().frame_count(); }
};

// A box sliding at a steady 6 m/s through a volume, with no gravity: it is sensed from the first
// step whose last substep starts with the two overlapping, and until the first that starts with
// them apart, going in and going out alike.
TEST(TriggerTiming, EnterAndExitFallOnTheStepsTheShapesMeetAndPart) {
  engine::SettingsSchema schema;
  FrameRecorder* zone_log = nullptr;
  physics::RigidBody* body = nullptr;
  engine::SceneTable table;
  table.add({0, "t", [&](engine::Engine& e) {
               physics::WorldConfig config;
               config.gravity = {0, 0, 0};
               auto& world = e.create_object("World").add_component<physics::PhysicsWorld>(config);
               engine::GameObject& zone = e.create_object("Zone");
               zone.add_component<physics::TriggerVolume>(world, physics::Shape::box({1, 1, 1}));
               zone_log = &zone.add_component<FrameRecorder>();
               engine::GameObject& box = e.create_object("Box");
               box.transform().set_position({-5.02f, 0, 0});
               physics::RigidBodyDesc d;
               d.mass = 1;
               d.always_active = true;
               body = &box.add_component<physics::RigidBody>(
                   world, physics::Shape::box({0.5f, 0.5f, 0.5f}), d);
             }});
  engine::Engine e(engine::make_memory_store(), engine::Settings(schema), std::move(table));
  e.load_scene(0);
  body->set_velocity({6, 0, 0}, {});
  for (int i = 0; i < 80; ++i) e.step(engine::kFrameTicks);
  // Step n senses after 2n - 1 substeps of 5 cm: the box's front passes x = -1 after substep 71
  // (step 36), its back passes x = 1 after substep 131 (step 66).
  EXPECT_EQ(zone_log->entered, std::vector<std::int64_t>{36});
  EXPECT_EQ(zone_log->left, std::vector<std::int64_t>{66});
}

TEST(TriggerRide, TheVolumeOverABedNeverSensesTheTruckItRidesOn) {
  LevelHarness h(0, 0);
  h.frames(60);
  EXPECT_FALSE(h.truck().cargo_volume->contains(*h.truck().chassis));
  EXPECT_EQ(h.bed().entered_with("comp"), 0);
  EXPECT_EQ(h.boxes_on_bed(), static_cast<int>(h.truck().cargo.size()));
  EXPECT_EQ(h.bed().entered_with("drop"), static_cast<int>(h.truck().cargo.size()));
}

}  // namespace
}  // namespace physics_test
