#include "app/object_naming.h"

#include "app/object_path.h"

namespace app {

namespace {

std::optional<std::string> field_path_of(engine::Engine& engine, const engine::GameObject& object) {
  for (engine::Component* c : engine.all_components()) {
    // Only the component its class designates is reachable by the class's name.
    if (find_component(engine, c->class_name()) != c) continue;
    Members m;
    c->reflect(m);
    const std::string cls(c->class_name());
    for (auto& [name, f] : m.fields) {
      if (!f.object) continue;
      if (!f.size) {
        if (f.object(0) == &object) return cls + "." + name;
        continue;
      }
      // A field of one entry is named without its index, as scenarios write it.
      const std::size_t n = f.size();
      for (std::size_t i = 0; i < n; ++i)
        if (f.object(i) == &object)
          return cls + "." + name + (n == 1 ? "" : "[" + std::to_string(i) + "]");
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> path_of(engine::Engine& engine, const engine::GameObject& object) {
  if (auto direct = field_path_of(engine, object)) return direct;
  std::string steps;
  for (const engine::GameObject* o = &object;; o = o->parent()) {
    if (o->name().empty() || o->name().find_first_of("/ \t\"#[]") != std::string::npos)
      return std::nullopt;
    steps.insert(0, "/" + o->name());
    if (!o->parent()) break;
    auto base = field_path_of(engine, *o->parent());
    if (!base) continue;
    // Only a name that leads back to this very object will do.
    if (follow_children(o->parent(), steps) == &object) return *base + steps;
    return std::nullopt;
  }
  // No field names an ancestor: the path starts at the root object, by name.
  if (object_at(engine, steps) == &object) return steps;
  return std::nullopt;
}

engine::GameObject* object_at(engine::Engine& engine, std::string_view steps) {
  if (steps.size() < 2 || steps.front() != '/') return nullptr;
  const std::size_t end = steps.find('/', 1);
  const std::string_view root_name = steps.substr(1, end == std::string_view::npos ? end : end - 1);
  for (engine::GameObject* root : engine.roots()) {
    if (!root->live() || root->name() != root_name) continue;
    return end == std::string_view::npos ? root : follow_children(root, steps.substr(end));
  }
  return nullptr;
}

engine::GameObject* follow_children(engine::GameObject* start, std::string_view steps) {
  engine::GameObject* at = start;
  while (at && !steps.empty()) {
    if (steps.front() != '/') return nullptr;
    steps.remove_prefix(1);
    const std::size_t end = steps.find('/');
    const std::string_view name = steps.substr(0, end);
    steps = end == std::string_view::npos ? std::string_view() : steps.substr(end);
    engine::GameObject* next = nullptr;
    for (std::size_t i = 0; i < at->child_count() && !next; ++i)
      if (at->child(i)->name() == name) next = at->child(i);
    at = next;
  }
  return at;
}

}  // namespace app
