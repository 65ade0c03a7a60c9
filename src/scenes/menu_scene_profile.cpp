// The profile panel (driver face and name) and the shop panel.
#include <string>

#include "engine/engine.h"
#include "menu/mian_menu.h"
#include "scenes/menu_parts.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kProfileBackground{0.14f, 0.11f, 0.20f, 1};
constexpr engine::Color kShopBackground{0.09f, 0.17f, 0.12f, 1};
// Indexed by the face loop below, so it needs an entry for each of the three passes.
constexpr engine::Color kFaceColors[] = {
    {0.95f, 0.78f, 0.60f, 1}, {0.76f, 0.55f, 0.38f, 1}, {0.45f, 0.30f, 0.20f, 1}};

}  // namespace

// Has to run before build_menu_scene fills in the saved name, because that step writes through
// menu.PlayerName, which is set here.
void build_profile_panel(engine::Engine& engine, MianMenu& menu) {
  engine::GameObject& p = panel(engine, "ProfilePanel", kProfileBackground);
  p.set_active(false);
  menu.Profile_Pannel = &p;
  title(p, "PROFILE");

  // The two member-pointer tables run in parallel: entry i of one names the field that keeps face
  // i's button, entry i of the other the method its press calls. Reordering one without the other
  // would make a button report the wrong face.
  engine::GameObject* MianMenu::*const faces[] = {&MianMenu::Face1, &MianMenu::Face2,
                                                  &MianMenu::Face3};
  void (MianMenu::*const choose[])() = {&MianMenu::Face_1, &MianMenu::Face_2, &MianMenu::Face_3};
  for (int i = 0; i < 3; ++i) {
    // The x offsets come out as -180, 0 and 180, so the 150-wide buttons sit 30 apart. The handler
    // copies its method pointer, since the table and i are gone by the time a press arrives; menu
    // is held by reference and must outlive the button.
    engine::Button& b = button(p, "Face" + std::to_string(i + 1), "FACE " + std::to_string(i + 1),
                               {0.5f, 0, -180.0f + 180.0f * static_cast<float>(i), 130, 150, 150},
                               [&menu, f = choose[i]] { (menu.*f)(); });
    auto& portrait = b.game_object().add_component<engine::Image>();
    portrait.rect = b.rect;
    portrait.color = kFaceColors[i];
    b.choice = true;
    menu.*faces[i] = &b.game_object();
  }

  label(p, "NameLabel", "DRIVER NAME", {0.5f, 0, -300, 320, 240, 50});
  engine::GameObject& field = p.add_child("PlayerName");
  auto& input = field.add_component<engine::InputField>();
  input.rect = {0.5f, 0, 80, 316, 420, 58};
  // The name is saved and shown as the player types.
  input.on_change = [&menu](const std::string&) { menu.Change_Name(); };
  menu.PlayerName = &input;
  // Starts empty because build_menu_scene writes the saved name into each label registered in
  // DriverName.
  engine::Text& preview = label(p, "DriverName", "", {0.5f, 0, 0, 400, 500, 44}, 30);
  menu.DriverName.push_back(&preview);

  button(p, "Back", "BACK", {0, 1, 40, -36, 180, 60}, [&menu] { menu.BackMain_4m_Profile(); });
  button(p, "SavedName", "SAVED NAME", {0, 1, 236, -36, 220, 60},
         [&menu] { menu.Set_Player_Name(); });
}

void build_shop_panel(engine::Engine& engine, MianMenu& menu, const Config& config) {
  engine::GameObject& p = panel(engine, "ShopPanel", kShopBackground);
  p.set_active(false);
  menu.Shop_Pannel = &p;
  title(p, "SHOP");
  coin_counter(p, menu);

  // Copied out because the press handler outlives config, which is a local of build_menu_scene.
  const std::int32_t pack = config.coin_pack;
  // An ad break the player asks for: the loading panel for three seconds around an interstitial.
  button(p, "WatchAd", "WATCH AN AD", {0.5f, 0, -80, 160, 360, 68}, [&menu] {
    menu.Watch_RewardedAD();
    menu.Show_Interstitial_Ad();
  });
  // Label and grant use the same number, so a pack of 1000 reads "+1000 COINS" and passes 1000 on.
  button(p, "CoinPack", "+" + std::to_string(pack) + " COINS", {0.5f, 0, -80, 250, 360, 68},
         [&menu, pack] { menu.UpdtaeCoinsTex(pack); });
  label(p, "Owned", "Every truck in the garage is already yours.", {0.5f, 0, -80, 350, 700, 40},
        26);
  button(p, "Back", "BACK", {0, 1, 40, -36, 180, 60}, [&menu] { menu.BackMain_4m_Shop(); });
}

}  // namespace scenes::menu_parts
