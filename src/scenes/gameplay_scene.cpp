#include "engine/engine.h"
#include "scenes/scenes.h"

// Placeholder gameplay scene until the level controllers land: empty but loadable.
namespace scenes {

void declare_gameplay_settings(engine::SettingsSchema&) {}
void build_gameplay_scene(engine::Engine& engine, const Services&) { engine.create_object("Gameplay"); }
void register_gameplay_classes(engine::ClassCatalog&) {}

}  // namespace scenes
