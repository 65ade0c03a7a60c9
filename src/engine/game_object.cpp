/*
 * Keeps a tree of objects and carries activation through it to the components' hooks. While a tree
 * is not live, changes only set flags; make_live configures its components, then starts the walk
 * that wakes and enables them. set_active and teardown use the same walk, propagate_activation,
 * which serves an object's own components before its children.
 */
#include "engine/game_object.h"

#include <cassert>

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, GameObject* parent)
    : engine_(engine), name_(std::move(name)), parent_(parent), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::set_active(bool on) {
  if (active_ == on) return;
  // Under an inactive parent the hierarchy state stays false either way, so only the flag changes
  // and no hook runs.
  const bool parent_active = !parent_ || parent_->active_in_hierarchy();
  active_ = on;
  engine_.note_hierarchy_change();
  if (live_ && parent_active) propagate_activation(on);
}

void GameObject::propagate_activation(bool became) {
  if (became) {
    // A hook may attach a component and make components_ reallocate; an index stays valid where an
    // iterator would not.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
      // awake may have switched this object or an ancestor off, so the state is read again.
      if (c.enabled_ && active_in_hierarchy()) c.on_enable();
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.awoken_ && c.enabled_) c.on_disable();
      engine_.stop_routines_of(c);
    }
  }
  // A hook above may have switched this object again; only follow what still holds.
  if (active_in_hierarchy() != became) return;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->propagate_activation(became);
}

GameObject& GameObject::add_child(std::string name) {
  engine_.note_hierarchy_change();
  children_.push_back(std::make_unique<GameObject>(engine_, std::move(name), this));
  GameObject& c = *children_.back();
  c.live_ = live_;
  return c;
}

GameObject* GameObject::find(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    // A child's whole subtree is searched before its next sibling.
    if (GameObject* g = c->find(name)) return g;
  }
  return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  engine_.note_hierarchy_change();
  components_.push_back(std::move(c));
  // Until then the component just waits in the list; make_live configures and wakes it.
  if (!live_) return;
  Component& ref = *components_.back();
  engine_.configure(ref);
  if (active_in_hierarchy()) {
    ref.awoken_ = true;
    ref.awake();
    if (ref.enabled_ && active_in_hierarchy()) ref.on_enable();
  }
}

void GameObject::dont_destroy_on_load() {
  assert(parent_ == nullptr && "only root objects survive scene loads");
  survives_loads_ = true;
}

void GameObject::make_live() {
  engine_.note_hierarchy_change();
  // Configure every component of the tree first, so settings are in place before any awake.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->live_ = true;
    for (auto& c : o->components_) engine_.configure(*c);
    // Pushed in reverse, so the first child is popped and configured first.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  if (active_in_hierarchy()) propagate_activation(true);
}

void GameObject::teardown() {
  engine_.note_hierarchy_change();
  if (live_ && active_in_hierarchy()) {
    // Cleared before the walk, which stops short of the children if the object still counts as
    // active.
    active_ = false;
    propagate_activation(false);
  }
  for (auto& child : children_) child->teardown();
  for (auto& c : components_) {
    engine_.stop_routines_of(*c);
    engine_.cancel_invokes_of(*c);
    // A component that never woke gets no on_destroy, and destroyed_ keeps a second teardown from
    // repeating it.
    if (c->awoken_ && !c->destroyed_) c->on_destroy();
    c->destroyed_ = true;
  }
  live_ = false;
}

}  // namespace engine
