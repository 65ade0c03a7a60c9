#pragma once
// An object of a scene: name, tag, own active flag, parent and ordered children, a transform and
// components. It is active in the hierarchy when it and all its ancestors are active.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, GameObject* parent);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  // Switching on wakes and enables the components of every object that becomes active in the
  // hierarchy; switching off disables them and ends their routines.
  void set_active(bool on);

  GameObject* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  GameObject* child(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
  }
  GameObject& add_child(std::string name);
  // Depth-first search of the descendants by name.
  GameObject* find(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        // Only an object of exactly T is a T: a type test is far cheaper than a cast's search.
        const Component& held = *c;  // named, so typeid reads the object and calls nothing
        if (typeid(held) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (only meaningful on a root object).
  void dont_destroy_on_load();
  bool survives_loads() const { return survives_loads_; }

  Engine& engine() const { return engine_; }
  bool live() const { return live_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> c);
  // Hierarchy activation walk; `became` is the new active-in-hierarchy state.
  void propagate_activation(bool became);
  void make_live();
  void teardown();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  GameObject* parent_;
  bool active_ = true;
  bool survives_loads_ = false;
  // Objects of a scene being built are not live: flags change, hooks wait for the scene to start.
  bool live_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
