#pragma once
// The other direction of object paths: the name by which the scenario language reaches an object
// now, so a recorder can write what the user touched as a command that finds it again.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace app {

// `CLASS.FIELD` or `CLASS.FIELD[i]` naming `object` through the field of the component that
// CLASS designates now (fields in name order, the first that names it wins). An object no field
// names is reached from its nearest ancestor that one does, by `/CHILD` steps (a button on a
// panel: `Timer.failpanel/HomeButton`), else from its root object by name (`/Canvas/Pause`).
// Nullopt when none of these leads back to it.
std::optional<std::string> path_of(engine::Engine& engine, const engine::GameObject& object);

// `/ROOT/CHILD/...`: the first live root object named ROOT (the scene's, then the survivors'),
// then children by name; null when one is missing.
engine::GameObject* object_at(engine::Engine& engine, std::string_view steps);

// Follows `/NAME` steps (`steps` starts with '/') down from `start`, each to the first direct
// child of that name; null when one is missing.
engine::GameObject* follow_children(engine::GameObject* start, std::string_view steps);

}  // namespace app
