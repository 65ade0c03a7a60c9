/*
 * Turns a dotted path such as Timer.failpanel into access to a live field. split_path cuts the
 * text, collect_members gathers what the class offers from a component in the engine and from the
 * catalog's statics, and find_field walks the names through nested records. The index is only
 * parsed here; applying it is left to the caller.
 */
#include "app/object_path.h"

#include "engine/game_object.h"

namespace app {

// A name added again replaces the earlier entry.
void Members::add_field(std::string_view name, engine::FieldAccess access) {
  fields.insert_or_assign(std::string(name), std::move(access));
}

void Members::add_op(std::string_view name, engine::OpAccess access) {
  ops.insert_or_assign(std::string(name), std::move(access));
}

// "A.b.c[2]" gives class A, names b and c, and index 2; a class alone leaves names empty. An index
// is taken only at the very end.
std::optional<PathParts> split_path(std::string_view path) {
  PathParts out;
  std::string_view rest = path;
  if (!rest.empty() && rest.back() == ']') {
    const auto open = rest.rfind('[');
    if (open == std::string_view::npos) return std::nullopt;
    const auto num =
        engine::reflect_detail::parse_int(rest.substr(open + 1, rest.size() - open - 2));
    if (!num || *num < 0) return std::nullopt;
    out.index = static_cast<std::size_t>(*num);
    rest = rest.substr(0, open);
  }
  std::size_t start = 0;
  while (true) {
    const auto dot = rest.find('.', start);
    const std::string_view part =
        rest.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Catches an empty path, a doubled or trailing dot, and an index with nothing before it.
    if (part.empty()) return std::nullopt;
    if (out.class_name.empty()) {
      out.class_name = std::string(part);
    } else {
      out.names.emplace_back(part);
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (out.class_name.empty()) return std::nullopt;
  return out;
}

// The first active component of the class wins, else the first inactive one, so the answer can
// change as objects are switched on and off.
engine::Component* find_component(engine::Engine& engine, std::string_view class_name) {
  engine::Component* first = nullptr;
  for (engine::Component* c : engine.all_components()) {
    if (c->class_name() != class_name) continue;
    if (c->game_object().active_in_hierarchy()) return c;
    if (!first) first = c;
  }
  return first;
}

bool collect_members(engine::Engine* engine, const engine::ClassCatalog& catalog,
                     std::string_view class_name, Members& out) {
  if (engine) {
    if (engine::Component* c = find_component(*engine, class_name)) {
      // The instance goes first, so a static added under the same name replaces its entry.
      c->reflect(out);
      if (auto* s = catalog.find_static(class_name)) (*s)(out);
      return true;
    }
  }
  if (auto* s = catalog.find_static(class_name)) {
    (*s)(out);
    return true;
  }
  return false;
}

engine::Expected<engine::FieldAccess> find_field(Members& members, const PathParts& path) {
  const auto not_found = [](std::string message) {
    return engine::make_error(engine::ErrorKind::kNotFound, std::move(message));
  };
  if (path.names.empty()) return not_found("no field named after " + path.class_name);
  Members* level = &members;
  Members nested;
  std::string walked = path.class_name;
  for (std::size_t i = 0; i < path.names.size(); ++i) {
    const std::string& n = path.names[i];
    walked += "." + n;
    auto it = level->fields.find(n);
    if (it == level->fields.end()) return not_found("unknown field " + walked);
    // Returned by value, since nested is gone once this returns.
    if (i + 1 == path.names.size()) return it->second;
    if (!it->second.record) return not_found(walked + " is not a record");
    // From the second step on, the record function being called lives inside nested, so its result
    // is built apart and moved in only after the call.
    Members next;
    it->second.record(next);
    nested = std::move(next);
    level = &nested;
  }
  return not_found("unknown field " + walked);
}

}  // namespace app
