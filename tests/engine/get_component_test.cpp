// get_component finds the first component that is a T, in the order they were added, whether T is
// a final class (matched by its exact type) or a class others derive from (matched by a cast).
#include <gtest/gtest.h>

#include <string_view>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

class Base : public engine::Component {
 public:
  std::string_view class_name() const override { return "Base"; }
};
class Leaf final : public Base {
 public:
  std::string_view class_name() const override { return "Leaf"; }
};
class OtherLeaf final : public Base {
 public:
  std::string_view class_name() const override { return "OtherLeaf"; }
};
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void heard() {}
};
// A final class with a second base ahead of Component, so that its Component part does not sit
// at the object's address: the pointer handed back must be adjusted as a cast would.
class TwoBases final : public Listener, public engine::Component {
 public:
  std::string_view class_name() const override { return "TwoBases"; }
};
class Absent final : public engine::Component {
 public:
  std::string_view class_name() const override { return "Absent"; }
};

TEST(GetComponent, FirstOfEachTypeInOrderOfAddition) {
  engine::GameObject* obj = nullptr;
  Base* base = nullptr;
  Leaf* first_leaf = nullptr;
  OtherLeaf* other = nullptr;
  TwoBases* two = nullptr;
  TestEngine e([&](engine::Engine& eng) {
    obj = &eng.create_object("holder");
    other = &obj->add_component<OtherLeaf>();
    base = &obj->add_component<Base>();
    first_leaf = &obj->add_component<Leaf>();
    obj->add_component<Leaf>();
    two = &obj->add_component<TwoBases>();
  });
  e.load();
  ASSERT_NE(obj, nullptr);
  // A class others derive from: the first component that is one, of whatever final type.
  EXPECT_EQ(obj->get_component<Base>(), other);
  EXPECT_EQ(obj->get_component<engine::Component>(), other);
  // Final classes: only an object of exactly that type, the first one added.
  EXPECT_EQ(obj->get_component<Leaf>(), first_leaf);
  EXPECT_EQ(obj->get_component<OtherLeaf>(), other);
  EXPECT_EQ(obj->get_component<const Leaf>(), first_leaf);
  EXPECT_EQ(obj->get_component<TwoBases>(), two);
  EXPECT_EQ(static_cast<engine::Component*>(obj->get_component<TwoBases>()),
            static_cast<engine::Component*>(two));
  EXPECT_EQ(obj->get_component<Absent>(), nullptr);
  EXPECT_NE(base, nullptr);
}

}  // namespace
