/*
 * Gathers the per-scene functions into single calls for settings, scene table and class catalog.
 * Making the table builds no scene: each entry stores a function that builds its scene when called
 * with an engine.
 */
#include "scenes/scenes.h"

#include "state/scene_ids.h"

namespace scenes {

void declare_settings(engine::SettingsSchema& schema) {
  declare_boot_settings(schema);
  declare_menu_settings(schema);
  declare_gameplay_settings(schema);
}

engine::SceneTable make_scene_table(const Services& services) {
  engine::SceneTable table;
  // The builders outlive this call, so they capture `services` by value; the copied sdk pointer
  // must stay valid as long as they can run.
  table.add({scene_ids::kBoot, std::string(scene_ids::kBootName),
             [services](engine::Engine& e) { build_boot_scene(e, services); }});
  // The menu scene holds both menu controllers; "ui" is its name.
  table.add({scene_ids::kMenu, std::string(scene_ids::kUiName),
             [services](engine::Engine& e) { build_menu_scene(e, services); }});
  table.add({scene_ids::kGameplay, std::string(scene_ids::kGameplayName),
             [services](engine::Engine& e) { build_gameplay_scene(e, services); }});
  return table;
}

void register_classes(engine::ClassCatalog& catalog) {
  register_boot_classes(catalog);
  register_menu_classes(catalog);
  register_gameplay_classes(catalog);
}

}  // namespace scenes
