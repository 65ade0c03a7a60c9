#pragma once
// What the program knows about its game classes beyond their live objects: the class-wide
// (static) fields each class lists for the scenario runner, and the functions that put those
// fields back to the values a freshly started process has. The scenes layer fills it in.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class Reflector;

class ClassCatalog {
 public:
  using ReflectFn = std::function<void(Reflector&)>;
  using Factory = std::function<std::unique_ptr<Component>()>;

  // A component class the runner may name before any object of it exists: a detached prototype
  // tells which fields it has.
  template <class T>
  void add_class(std::string class_name) {
    factories_[std::move(class_name)] = [] { return std::make_unique<T>(); };
  }
  std::unique_ptr<Component> make_prototype(std::string_view class_name) const {
    auto it = factories_.find(std::string(class_name));
    return it == factories_.end() ? nullptr : it->second();
  }

  // Class-wide fields and operations of `class_name` (reachable with no live object).
  void add_static(std::string class_name, ReflectFn fn) {
    statics_[std::move(class_name)] = std::move(fn);
  }
  const ReflectFn* find_static(std::string_view class_name) const {
    auto it = statics_.find(std::string(class_name));
    return it == statics_.end() ? nullptr : &it->second;
  }
  // Restores one class's static state as a new process has it.
  void add_restore(std::function<void()> fn) { restores_.push_back(std::move(fn)); }
  void restore_all() const {
    for (const auto& fn : restores_) fn();
  }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, ReflectFn> statics_;
  std::vector<std::function<void()>> restores_;
};

}  // namespace engine
