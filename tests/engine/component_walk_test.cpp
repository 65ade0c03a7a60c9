// for_each_component visits what all_components lists, in the same order (depth first, children
// in order, objects not yet live left out), and stops where its callback says.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "support/test_engine.h"

namespace {

using testing_support::TestEngine;

class Named : public engine::Component {
 public:
  std::string_view class_name() const override { return "Named"; }
};

std::string names(const std::vector<engine::Component*>& list) {
  std::string out;
  for (const engine::Component* c : list) out += c->game_object().name() + " ";
  return out;
}

TEST(ComponentWalk, SameOrderAsTheListAndStopsWhenAsked) {
  TestEngine e([](engine::Engine& eng) {
    engine::GameObject& a = eng.create_object("a");
    a.add_component<Named>();
    engine::GameObject& a1 = a.add_child("a1");
    a1.add_component<Named>();
    a1.add_child("a11").add_component<Named>();
    a.add_child("a2").add_component<Named>();
    engine::GameObject& b = eng.create_object("b");
    b.add_component<Named>();
    b.add_component<Named>();
    b.add_child("b1").set_active(false);  // inactive objects are still listed
    b.child(0)->add_component<Named>();
  });
  e.load();
  // Made after the build and never instantiated: not live, so in neither.
  e->create_object("loose").add_component<Named>();

  std::vector<engine::Component*> visited;
  e->for_each_component([&](engine::Component* c) {
    visited.push_back(c);
    return true;
  });
  EXPECT_EQ(names(visited), names(e->all_components()));
  EXPECT_EQ(names(visited), "a a1 a11 a2 b b b1 ");

  std::vector<engine::Component*> first_three;
  e->for_each_component([&](engine::Component* c) {
    first_three.push_back(c);
    return first_three.size() < 3;
  });
  EXPECT_EQ(names(first_three), "a a1 a11 ");
}

}  // namespace
