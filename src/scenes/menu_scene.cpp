#include "engine/engine.h"
#include "scenes/scenes.h"

// Placeholder menu scene until the menu controllers land: empty but loadable.
namespace scenes {

void declare_menu_settings(engine::SettingsSchema&) {}
void build_menu_scene(engine::Engine& engine, const Services&) { engine.create_object("Menu"); }
void register_menu_classes(engine::ClassCatalog&) {}

}  // namespace scenes
