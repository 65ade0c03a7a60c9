#pragma once
// The program's scenes: the settings they read, the table the engine loads them from, and the
// game classes the scenario runner can name. Each scene's content lives in its own file.
#include "engine/class_catalog.h"
#include "engine/scene_table.h"
#include "engine/settings.h"

namespace adsdk {
class Simulator;
}
namespace engine {
class Engine;
}

namespace scenes {

// What scene content needs from the program beyond the engine.
struct Services {
  adsdk::Simulator* sdk = nullptr;
};

void declare_settings(engine::SettingsSchema& schema);
engine::SceneTable make_scene_table(const Services& services);
void register_classes(engine::ClassCatalog& catalog);

// One set per scene.
void declare_boot_settings(engine::SettingsSchema& schema);
void build_boot_scene(engine::Engine& engine, const Services& services);
void register_boot_classes(engine::ClassCatalog& catalog);

void declare_menu_settings(engine::SettingsSchema& schema);
void build_menu_scene(engine::Engine& engine, const Services& services);
void register_menu_classes(engine::ClassCatalog& catalog);

void declare_gameplay_settings(engine::SettingsSchema& schema);
void build_gameplay_scene(engine::Engine& engine, const Services& services);
void register_gameplay_classes(engine::ClassCatalog& catalog);

}  // namespace scenes
