// The menu scene (build index 1, named "ui"): the menu controller MianMenu and the legacy level
// menu ui in one scene, sharing the main, level-selection and loading panels. The gameplay
// scene's home and next load "ui" by name, so a finished level leads back to the full menu with
// its garage, shop and settings rather than to a menu with nothing but a level grid.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "gameplay/level_complete.h"
#include "menu/mian_menu.h"
#include "menu/truck_slots.h"
#include "menu/ui.h"
#include "scenes/menu_parts.h"
#include "scenes/scenes.h"
#include "state/keys.h"

namespace scenes {
namespace {

// Truck 0 is free; each further truck costs more than the one before.
constexpr std::int64_t kDefaultPrices[keys::kTruckCount] = {0,    500,  1000,  2000, 3500,
                                                            5000, 7500, 10000, 15000};

std::string price_key(int truck) {
  return "menu.Vehicle" + std::to_string(truck + 1) + "_Price";
}

// The controller's fields are 32-bit.
constexpr engine::SettingRange kPriceRange{0, std::numeric_limits<std::int32_t>::max()};
constexpr engine::SettingRange kInt32Range{std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()};

// Settings are 64-bit; their ranges keep them within the 32-bit fields.
std::int32_t int32_setting(const engine::Settings& s, const std::string& key) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(s.get_int(key), std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void declare_menu_settings(engine::SettingsSchema& schema) {
  for (int truck = 0; truck < keys::kTruckCount; ++truck)
    schema.add(price_key(truck), kDefaultPrices[truck],
               "coins truck " + std::to_string(truck) + " costs", kPriceRange);
  schema.add("menu.privacy_url", std::string("https://www.example.com/cargo-truck/privacy-policy"),
             "the privacy-policy page");
  schema.add("menu.store_url", std::string("https://www.example.com/cargo-truck/store"),
             "the store listing");
  schema.add("menu.more_games_url", std::string("https://www.example.com/cargo-truck/more-games"),
             "the page the main menu's More Games button opens");
  schema.add("menu.coin_pack", std::int64_t{1000}, "coins the shop's coin-pack button grants",
             kInt32Range);
}

void build_menu_scene(engine::Engine& engine, const Services&) {
  const engine::Settings& s = engine.settings();
  menu_parts::Config config;
  config.privacy_url = s.get_string("menu.privacy_url");
  config.store_url = s.get_string("menu.store_url");
  config.more_games_url = s.get_string("menu.more_games_url");
  config.coin_pack = int32_setting(s, "menu.coin_pack");

  engine::GameObject& controller = engine.create_object("MenuController");
  auto& menu = controller.add_component<MianMenu>();
  for (int truck = 0; truck < keys::kTruckCount; ++truck)
    menu.*kTruckSlots[truck].price = int32_setting(s, price_key(truck));
  menu.Click_Sound = "click";
  engine::GameObject& audio = controller.add_child("MenuAudio");
  menu.Sound_Source = &audio.add_component<engine::AudioSource>();

  engine::GameObject& legacy_object = engine.create_object("LegacyMenu");
  auto& legacy = legacy_object.add_component<ui>();
  legacy.privacy_url = config.privacy_url;
  legacy.store_url = config.store_url;
  legacy.isnextclick = &Level_complete::isnextclick;
  auto& legacy_click = legacy_object.add_child("LegacyAudio").add_component<engine::AudioSource>();
  legacy_click.clip = "click";
  legacy.click = &legacy_click;

  menu_parts::build_main_panel(engine, menu, legacy, config);
  menu_parts::build_settings_panel(engine, menu, legacy, config);
  menu_parts::build_level_panel(engine, menu, legacy);
  menu_parts::build_garage_panel(engine, menu);
  menu_parts::build_shop_panel(engine, menu, config);
  menu_parts::build_profile_panel(engine, menu);
  menu_parts::build_loading_panel(engine, menu, legacy);

  // No start-up step fills the coin and name labels; the scene shows the saved values it opens
  // with, and the operations keep them current from there.
  const std::string coins = std::to_string(engine.prefs().get_int(keys::kTotalCoins));
  for (engine::Text* t : menu.TotalCoin) t->text = coins;
  const std::string name = engine.prefs().get_string(keys::kPlayerName);
  for (engine::Text* t : menu.DriverName) t->text = name;
  menu.PlayerName->text = name;
}

void register_menu_classes(engine::ClassCatalog& catalog) {
  catalog.add_class<MianMenu>("MianMenu");
  catalog.add_class<ui>("ui");
  // The legacy level menu reads the finish's class-wide flag.
  catalog.add_restore(&Level_complete::restore_statics);
}

}  // namespace scenes
