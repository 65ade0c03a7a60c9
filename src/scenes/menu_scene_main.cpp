// The main panel and the settings panel.
#include "engine/engine.h"
#include "menu/mian_menu.h"
#include "menu/ui.h"
#include "scenes/menu_parts.h"
#include "state/keys.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kMenuBackground{0.10f, 0.13f, 0.18f, 1};

}  // namespace

void build_main_panel(engine::Engine& engine, MianMenu& menu, ui& legacy, const Config& config) {
  engine::GameObject& p = panel(engine, "MainPanel", kMenuBackground);
  menu.Main_Pannel = &p;
  legacy.mainpanel = &p;
  title(p, "CARGO TRUCK DRIVER");
  coin_counter(p, menu);
  engine::Text& driver = label(p, "DriverName", "", {0, 0, 24, 88, 300, 40}, 26);
  menu.DriverName.push_back(&driver);

  // The big choices in the middle; the top-right and bottom-right corners stay clear for banners.
  // Entering the level list re-applies the unlock rule, so the list always shows what is unlocked.
  button(p, "Play", "PLAY", {0.5f, 0.5f, 0, -70, 340, 96}, [&menu] {
    menu.OpenLevel_4m_Main();
    menu.UnlockAllLevel();
  });
  // Straight into the furthest level reached, with the truck last chosen.
  button(p, "Continue", "CONTINUE", {0.5f, 0.5f, 0, 40, 340, 72}, [&legacy, &engine] {
    legacy.play();
    legacy.select(engine.prefs().get_int(keys::kLevelCount));
  });
  // A showroom of the trucks, every one of them the player's.
  button(p, "Garage", "GARAGE", {0.5f, 0.5f, 0, 130, 340, 72}, [&menu] {
    menu.Unlock_AllVehicle();
    menu.OpenGarage_4m_Main();
  });

  button(p, "Shop", "SHOP", {0, 0.5f, 40, -90, 220, 64},
         [&menu] { menu.OpenShopPannel_4m_Main(); });
  button(p, "Settings", "SETTINGS", {0, 0.5f, 40, -10, 220, 64},
         [&menu] { menu.OpenSetting_4m_Main(); });
  button(p, "Profile", "PROFILE", {0, 0.5f, 40, 70, 220, 64},
         [&menu] { menu.OpenProfile_4m_Main(); });

  button(p, "RateUs", "RATE US", {0, 1, 40, -36, 160, 52}, [&legacy] { legacy.rateus(); });
  button(p, "Privacy", "PRIVACY", {0, 1, 216, -36, 160, 52}, [&legacy] { legacy.privcy(); });
  const std::string more_games = config.more_games_url;
  button(p, "MoreGames", "MORE GAMES", {0, 1, 392, -36, 180, 52},
         [&menu, more_games] { menu.OpenUrl(more_games); });
  button(p, "Exit", "EXIT", {0, 1, 588, -36, 140, 52}, [&menu] { menu.OpenExit_4m_Main(); });
}

void build_settings_panel(engine::Engine& engine, MianMenu& menu, ui& legacy,
                          const Config& config) {
  engine::GameObject& p = panel(engine, "SettingsPanel", kMenuBackground);
  p.set_active(false);
  menu.Setting_Pannel = &p;
  title(p, "SETTINGS");

  label(p, "SoundLabel", "SOUND", {0.5f, 0, -400, 140, 200, 50});
  // A click answers the press of ON: the sound is back.
  menu.SoundOn = &button(p, "SoundOn", "ON", {0.5f, 0, -200, 140, 140, 56}, [&menu] {
                    menu.SoundOnSet();
                    menu.Play_Sound();
                  }).game_object();
  menu.SoundOff = &button(p, "SoundOff", "OFF", {0.5f, 0, -40, 140, 140, 56}, [&menu] {
                     menu.SoundOffSet();
                   }).game_object();
  engine::GameObject& bar = p.add_child("SoundBar");
  auto& slider = bar.add_component<engine::Slider>();
  slider.rect = {0.5f, 0, 200, 150, 300, 36};
  slider.min_value = 0;
  slider.max_value = 1;
  slider.on_change = [&menu](float v) { menu.SoundSet(v); };
  menu.SoundBar = &slider;

  label(p, "ControlLabel", "CONTROLS", {0.5f, 0, -400, 240, 200, 50});
  menu.Ster = &button(p, "Steer", "STEERING", {0.5f, 0, -200, 240, 150, 56}, [&menu] {
                 menu.Steer();
               }).game_object();
  menu.Tillt = &button(p, "Tilt", "TILT", {0.5f, 0, -30, 240, 150, 56}, [&menu] {
                  menu.Tilt();
                }).game_object();
  menu.Both = &button(p, "Buttons", "BUTTONS", {0.5f, 0, 140, 240, 150, 56}, [&menu] {
                 menu.BothWay();
               }).game_object();

  label(p, "DriveLabel", "DRIVE SIDE", {0.5f, 0, -400, 340, 200, 50});
  menu.LeftDrive = &button(p, "LeftDrive", "LEFT", {0.5f, 0, -200, 340, 150, 56}, [&menu] {
                      menu.Left_Drive();
                    }).game_object();
  menu.RightDrive = &button(p, "RightDrive", "RIGHT", {0.5f, 0, -30, 340, 150, 56}, [&menu] {
                       menu.Right_Drive();
                     }).game_object();

  // Each pair or three is a choice: the chosen one is the button that cannot be pressed again.
  for (engine::GameObject* o : {menu.SoundOn, menu.SoundOff, menu.Ster, menu.Tillt, menu.Both,
                                menu.LeftDrive, menu.RightDrive})
    o->get_component<engine::Button>()->choice = true;

  const std::string privacy = config.privacy_url;
  const std::string store = config.store_url;
  button(p, "PrivacyPolicy", "PRIVACY POLICY", {0.5f, 0, -160, 440, 260, 56},
         [&menu, privacy] { menu.OpenUrl(privacy); });
  button(p, "StorePage", "STORE PAGE", {0.5f, 0, 120, 440, 220, 56},
         [&legacy, store] { legacy.OpenUrl(store); });

  button(p, "Back", "BACK", {0, 1, 40, -36, 180, 60}, [&menu] { menu.BackMain_4m_Setting(); });
  button(p, "Garage", "GARAGE", {0, 1, 236, -36, 180, 60}, [&menu] { menu.Open_GaragePannel(); });
  // Opens the store page, where the game can be rated.
  button(p, "Quit", "QUIT GAME", {0, 1, 432, -36, 200, 60}, [&menu] { menu.Exit(); });
}

}  // namespace scenes::menu_parts
