#pragma once
// The menu scene's controller: every panel of the menu (main, settings, level selection, garage,
// shop, profile, loading), the settings and profile controls, the garage carousel and truck shop,
// level selection and the launch of a level. Its definitions are split by concern: panels and
// settings (mian_menu_panels.cpp), garage and shop (mian_menu_garage.cpp), levels and launch
// (mian_menu_levels.cpp), reflection (mian_menu_reflect.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
class InputField;
class Slider;
class Text;
}  // namespace engine

class MianMenu : public engine::Component {
 public:
  // --- Fields, set by the scene unless noted, in their declared order ---------------------------
  engine::GameObject* Main_Pannel = nullptr;
  engine::GameObject* Setting_Pannel = nullptr;
  engine::GameObject* LevelSelection_Pannel = nullptr;
  engine::GameObject* Garage_Pannel = nullptr;
  engine::GameObject* Shop_Pannel = nullptr;
  engine::GameObject* Profile_Pannel = nullptr;
  engine::GameObject* Loading_Pannel = nullptr;
  engine::GameObject* LeftDrive = nullptr;
  engine::GameObject* RightDrive = nullptr;
  engine::GameObject* Vehicle1 = nullptr;
  engine::GameObject* Vehicle2 = nullptr;
  engine::GameObject* Vehicle3 = nullptr;
  engine::GameObject* Vehicle4 = nullptr;
  engine::GameObject* Vehicle5 = nullptr;
  engine::GameObject* Vehicle6 = nullptr;
  engine::GameObject* Vehicle7 = nullptr;
  engine::GameObject* Vehicle8 = nullptr;
  engine::GameObject* Vehicle9 = nullptr;
  engine::GameObject* PlayButton = nullptr;
  engine::GameObject* Buy2 = nullptr;
  engine::GameObject* Buy3 = nullptr;
  engine::GameObject* Buy4 = nullptr;
  engine::GameObject* Buy5 = nullptr;
  engine::GameObject* Buy6 = nullptr;
  engine::GameObject* Buy7 = nullptr;
  engine::GameObject* Buy8 = nullptr;
  engine::GameObject* Buy9 = nullptr;
  engine::GameObject* SoundOn = nullptr;
  engine::GameObject* SoundOff = nullptr;
  engine::GameObject* Tillt = nullptr;
  engine::GameObject* Ster = nullptr;
  engine::GameObject* Both = nullptr;
  engine::GameObject* Face1 = nullptr;
  engine::GameObject* Face2 = nullptr;
  engine::GameObject* Face3 = nullptr;
  // One entry per level (index = level index); each has a button and at least two children,
  // child 1 being the lock shown while the level is locked.
  std::vector<engine::GameObject*> Levels;
  std::vector<engine::Text*> TotalCoin;
  std::vector<engine::Text*> DriverName;
  std::string Click_Sound;
  engine::AudioSource* Sound_Source = nullptr;
  engine::Text* PriceText = nullptr;
  // Not set by the scene: the truck the garage shows, 0 to 2.
  std::int32_t R_Num = 0;
  std::int32_t Vehicle1_Price = 0;
  std::int32_t Vehicle2_Price = 0;
  std::int32_t Vehicle3_Price = 0;
  std::int32_t Vehicle4_Price = 0;
  std::int32_t Vehicle5_Price = 0;
  std::int32_t Vehicle6_Price = 0;
  std::int32_t Vehicle7_Price = 0;
  std::int32_t Vehicle8_Price = 0;
  std::int32_t Vehicle9_Price = 0;
  engine::InputField* PlayerName = nullptr;
  engine::Slider* SoundBar = nullptr;
  // Not set by the scene: the garage was entered from the main panel.
  bool Open4mMain = false;

  std::string_view class_name() const override { return "MianMenu"; }
  void reflect(engine::Reflector& r) override;
  void start() override;

  // --- Panels, settings, profile, links (mian_menu_panels.cpp) ----------------------------------
  void OpenProfile_4m_Main();
  void BackMain_4m_Profile();
  void OpenShopPannel_4m_Main();
  void BackMain_4m_Shop();
  void OpenSetting_4m_Main();
  void BackMain_4m_Setting();
  void OpenLevel_4m_Main();
  void BackMain_4m_Level();
  void Exit();
  void OpenExit_4m_Main();
  void SoundOnSet();
  void SoundOffSet();
  void SoundSet(float Sound);
  void Steer();
  void Tilt();
  void BothWay();
  void Left_Drive();
  void Right_Drive();
  void Face_1();
  void Face_2();
  void Face_3();
  void Change_Name();
  void Set_Player_Name();
  void OpenUrl(std::string url);

  // --- Garage and shop (mian_menu_garage.cpp) ---------------------------------------------------
  void OpenGarage_4m_Main();
  void Open_GaragePannel();
  void Open_GaragePannel4mLevel();
  void Close_GaragePannel();
  void BackLevel_4m_Garage();
  void Open_LevelPannl4mGaragePannel();
  void NextCar();
  void BackCar();
  void Buy_Car(int a);
  void Unlock_AllVehicle();
  void Update_CoinText();
  void UpdtaeCoinsTex(int coin);
  void Watch_RewardedAD();
  void Play_Sound();

  // --- Level selection and launch (mian_menu_levels.cpp) ----------------------------------------
  void Select_Level(int no);
  void PlayGame();
  void UnlockAllLevel();
  void Show_Interstitial_Ad();

  // Clicks played so far (plays of Sound_Source), for checks.
  int clicks() const;

 private:
  // Carousel view of truck 1 or 2: records it as "Car" and shows its buy button and price while
  // it is not owned.
  void show_truck(int truck);
  // Level entries j <= "MissionCheck": button component enabled, child 1 shown or hidden.
  void apply_unlocks(bool lock_shown);
  engine::Routine Load_Game();
  engine::Routine Load_AD();
};
