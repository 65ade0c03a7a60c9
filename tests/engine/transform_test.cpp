// World poses through a chain of parents: the one-walk pose agrees bit for bit with position()
// and rotation() (the physics layer compares poses to tell game code's moves from its own), and a
// world pose set on a deep child reads back, with the children following it.
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

void expect_near(const engine::Vec3& a, const engine::Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, PoseThroughParentsMatchesPositionAndRotationAndSetsReadBack) {
  TestEngine e;
  e.load();
  // Four levels, each turned and moved, far from the origin as on the map.
  engine::GameObject& root = e->create_object("root");
  root.transform().set_position({310.5f, 42.25f, -77.125f});
  root.transform().set_euler_angles({3, 250, 7});
  engine::GameObject* o = &root;
  const engine::Vec3 offsets[] = {{1.5f, 0.2f, -3}, {-0.7f, 1.1f, 2.3f}, {0.05f, -0.4f, 6.5f}};
  const engine::Vec3 turns[] = {{0, 33, 0}, {12, -5, 80}, {-170, 2, 1}};
  for (int i = 0; i < 3; ++i) {
    o = &o->add_child("level" + std::to_string(i));
    o->transform().set_local_position(offsets[i]);
    o->transform().set_local_rotation(engine::Quat::euler(turns[i]));
  }
  engine::Transform& leaf = o->transform();
  for (engine::GameObject* g = o; g; g = g->parent()) {
    const engine::WorldPose p = g->transform().pose();
    const engine::Vec3 pos = g->transform().position();
    const engine::Quat rot = g->transform().rotation();
    EXPECT_EQ(p.position.x, pos.x);
    EXPECT_EQ(p.position.y, pos.y);
    EXPECT_EQ(p.position.z, pos.z);
    EXPECT_EQ(p.rotation.x, rot.x);
    EXPECT_EQ(p.rotation.y, rot.y);
    EXPECT_EQ(p.rotation.z, rot.z);
    EXPECT_EQ(p.rotation.w, rot.w);
  }

  engine::GameObject& tip = o->add_child("tip");
  tip.transform().set_local_position({0, 0, 1});
  const engine::Vec3 target{305, 40, -70};
  const engine::Quat turn = engine::Quat::euler({10, 20, 30});
  leaf.set_position(target);
  leaf.set_rotation(turn);
  expect_near(leaf.position(), target, 1e-3f);
  expect_near(leaf.forward(), turn.rotate({0, 0, 1}), 1e-5f);
  expect_near(tip.transform().position(), target + turn.rotate({0, 0, 1}), 1e-3f);

  // A pose read before a parent moves is not served after it: each change up the chain shows.
  const engine::Vec3 before = tip.transform().position();
  root.transform().set_position(root.transform().position() + engine::Vec3{5, 0, 0});
  expect_near(tip.transform().position(), before + engine::Vec3{5, 0, 0}, 1e-3f);
  engine::Transform& middle = root.child(0)->transform();
  const engine::Vec3 pivot = middle.position();
  const engine::Vec3 arm = tip.transform().position() - pivot;
  const engine::Quat r = middle.rotation();
  middle.rotate_local({0, 1, 0}, 90);
  const engine::Quat swing = r * engine::Quat::axis_angle({0, 1, 0}, 90) * r.conjugate();
  expect_near(tip.transform().position(), pivot + swing.rotate(arm), 1e-3f);
}

}  // namespace
