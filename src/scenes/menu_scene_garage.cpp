// The garage: the nine truck models (the carousel shows the first three), the price label, the
// buy buttons, the play button and the ways out.
#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "menu/mian_menu.h"
#include "menu/truck_slots.h"
#include "scenes/menu_parts.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kGarageBackground{0.16f, 0.16f, 0.17f, 1};

struct TruckLook {
  std::string_view name;
  engine::Color paint;
};

constexpr std::array<TruckLook, keys::kTruckCount> kTruckLooks{{
    {"ROOKIE", {0.85f, 0.20f, 0.15f, 1}},
    {"HAULER", {0.20f, 0.45f, 0.85f, 1}},
    {"ROADSTER", {0.95f, 0.75f, 0.10f, 1}},
    {"TITAN", {0.30f, 0.65f, 0.30f, 1}},
    {"MAMMOTH", {0.55f, 0.35f, 0.20f, 1}},
    {"SCOUT", {0.90f, 0.90f, 0.90f, 1}},
    {"RANGER", {0.20f, 0.20f, 0.25f, 1}},
    {"BULLDOG", {0.60f, 0.10f, 0.55f, 1}},
    {"KING", {0.95f, 0.55f, 0.05f, 1}},
}};

}  // namespace

void build_garage_panel(engine::Engine& engine, MianMenu& menu) {
  engine::GameObject& p = panel(engine, "GaragePanel", kGarageBackground);
  p.set_active(false);
  menu.Garage_Pannel = &p;
  title(p, "GARAGE");
  coin_counter(p, menu);

  const engine::UiRect stage{0.5f, 0.5f, 0, -60, 440, 200};
  for (int truck = 0; truck < keys::kTruckCount; ++truck) {
    const TruckLook& look = kTruckLooks[truck];
    engine::Image& body = picture(p, "Truck" + std::to_string(truck + 1), stage, look.paint);
    label(body.game_object(), "Name", std::string(look.name), {0.5f, 1, 0, -8, 300, 40});
    body.game_object().set_active(false);
    menu.*kTruckSlots[truck].model = &body.game_object();
  }

  button(p, "Prev", "<", {0.5f, 0.5f, -300, -60, 80, 80}, [&menu] { menu.BackCar(); });
  button(p, "Next", ">", {0.5f, 0.5f, 300, -60, 80, 80}, [&menu] { menu.NextCar(); });
  label(p, "PriceLabel", "PRICE", {0.5f, 0.5f, -120, 70, 140, 44});
  menu.PriceText = &label(p, "PriceText", "0", {0.5f, 0.5f, 40, 70, 180, 44}, 32);
  for (int truck = 1; truck < keys::kTruckCount; ++truck) {
    engine::Button& buy =
        button(p, "Buy" + std::to_string(truck + 1), "BUY", {0.5f, 0.5f, 0, 130, 220, 64},
               [&menu, truck] { menu.Buy_Car(truck); });
    buy.game_object().set_active(false);
    menu.*kTruckSlots[truck].buy = &buy.game_object();
  }
  menu.PlayButton = &button(p, "PlayButton", "PLAY", {0.5f, 1, 0, -36, 280, 84}, [&menu] {
                       menu.PlayGame();
                     }).game_object();

  button(p, "Horn", "HORN", {0, 0.5f, 40, 0, 140, 60}, [&menu] { menu.Play_Sound(); });
  button(p, "Back", "BACK", {0, 1, 40, -36, 160, 60}, [&menu] { menu.BackLevel_4m_Garage(); });
  button(p, "Levels", "LEVELS", {0, 1, 216, -36, 160, 60},
         [&menu] { menu.Open_LevelPannl4mGaragePannel(); });
  // Back to the settings panel, for a garage opened from there.
  button(p, "Settings", "SETTINGS", {1, 0, -360, 28, 180, 60},
         [&menu] { menu.Close_GaragePannel(); });
}

}  // namespace scenes::menu_parts
