// Every field and operation of the menu controller a scenario can name, in declaration order,
// with the click count and the slider's value, which scenarios check.
#include <string>

#include "engine/audio.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "menu/mian_menu.h"

// A menu without an audio source reads as 0 clicks, so the count can be asked for in a scene that
// leaves it unset.
int MianMenu::clicks() const {
  return Sound_Source ? Sound_Source->plays() : 0;
}

// The strings are the names scenarios use, so renaming one breaks the scenarios that mention it
// even though the code still compiles. The lambdas capture this, so the registered entries can be
// used only while this menu exists.
void MianMenu::reflect(engine::Reflector& r) {
  r.field("Main_Pannel", Main_Pannel);
  r.field("Setting_Pannel", Setting_Pannel);
  r.field("LevelSelection_Pannel", LevelSelection_Pannel);
  r.field("Garage_Pannel", Garage_Pannel);
  r.field("Shop_Pannel", Shop_Pannel);
  r.field("Profile_Pannel", Profile_Pannel);
  r.field("Loading_Pannel", Loading_Pannel);
  r.field("LeftDrive", LeftDrive);
  r.field("RightDrive", RightDrive);
  r.field("Vehicle1", Vehicle1);
  r.field("Vehicle2", Vehicle2);
  r.field("Vehicle3", Vehicle3);
  r.field("Vehicle4", Vehicle4);
  r.field("Vehicle5", Vehicle5);
  r.field("Vehicle6", Vehicle6);
  r.field("Vehicle7", Vehicle7);
  r.field("Vehicle8", Vehicle8);
  r.field("Vehicle9", Vehicle9);
  r.field("PlayButton", PlayButton);
  r.field("Buy2", Buy2);
  r.field("Buy3", Buy3);
  r.field("Buy4", Buy4);
  r.field("Buy5", Buy5);
  r.field("Buy6", Buy6);
  r.field("Buy7", Buy7);
  r.field("Buy8", Buy8);
  r.field("Buy9", Buy9);
  r.field("SoundOn", SoundOn);
  r.field("SoundOff", SoundOff);
  // Buttons and operations are spelt differently: the fields Tillt, Ster and Both belong to the
  // operations Tilt, Steer and BothWay.
  r.field("Tillt", Tillt);
  r.field("Ster", Ster);
  r.field("Both", Both);
  r.field("Face1", Face1);
  r.field("Face2", Face2);
  r.field("Face3", Face3);
  r.field("Levels", Levels);
  r.field("TotalCoin", TotalCoin);
  r.field("DriverName", DriverName);
  r.field("Click_Sound", Click_Sound);
  r.field("Sound_Source", Sound_Source);
  r.field("PriceText", PriceText);
  r.field("R_Num", R_Num);
  r.field("Vehicle1_Price", Vehicle1_Price);
  r.field("Vehicle2_Price", Vehicle2_Price);
  r.field("Vehicle3_Price", Vehicle3_Price);
  r.field("Vehicle4_Price", Vehicle4_Price);
  r.field("Vehicle5_Price", Vehicle5_Price);
  r.field("Vehicle6_Price", Vehicle6_Price);
  r.field("Vehicle7_Price", Vehicle7_Price);
  r.field("Vehicle8_Price", Vehicle8_Price);
  r.field("Vehicle9_Price", Vehicle9_Price);
  r.field("PlayerName", PlayerName);
  r.field("SoundBar", SoundBar);
  r.field("Open4mMain", Open4mMain);
  // Only the read side is filled in: the count is derived from the audio source and has no member
  // of its own to assign to.
  engine::FieldAccess clicks_read;
  // Evaluated at each read, so a scenario sees the count as it is then, not as it was at
  // registration.
  clicks_read.get = [this] { return std::to_string(clicks()); };
  r.add_field("clicks", std::move(clicks_read));
  engine::FieldAccess slider_read;
  slider_read.get = [this] {
    // A missing slider reads as the text "null", which keeps it distinct from a slider standing at
    // 0.
    return SoundBar ? engine::reflect_detail::to_text(SoundBar->value()) : "null";
  };
  r.add_field("sound_bar_value", std::move(slider_read));

  // The operations call the same methods as the buttons, with all their side effects: this one
  // switches two panels, plays the click and shows the large banner.
  r.op("OpenProfile_4m_Main", [this] { OpenProfile_4m_Main(); });
  r.op("BackMain_4m_Profile", [this] { BackMain_4m_Profile(); });
  r.op("OpenShopPannel_4m_Main", [this] { OpenShopPannel_4m_Main(); });
  r.op("BackMain_4m_Shop", [this] { BackMain_4m_Shop(); });
  r.op("OpenSetting_4m_Main", [this] { OpenSetting_4m_Main(); });
  r.op("BackMain_4m_Setting", [this] { BackMain_4m_Setting(); });
  r.op("OpenLevel_4m_Main", [this] { OpenLevel_4m_Main(); });
  r.op("BackMain_4m_Level", [this] { BackMain_4m_Level(); });
  // Exit and OpenExit_4m_Main both ask the application to quit; only the second hides the main
  // panel first.
  r.op("Exit", [this] { Exit(); });
  r.op("OpenExit_4m_Main", [this] { OpenExit_4m_Main(); });
  // Leaves 1 as the stored sound and the current volume, with SoundOn greyed out; SoundOffSet
  // leaves 0 and greys out SoundOff.
  r.op("SoundOnSet", [this] { SoundOnSet(); });
  r.op("SoundOffSet", [this] { SoundOffSet(); });
  // Changes the stored sound and the volume but does not move SoundBar, so sound_bar_value still
  // reads as before.
  r.op("SoundSet", [this](float v) { SoundSet(v); });
  r.op("Steer", [this] { Steer(); });
  r.op("Tilt", [this] { Tilt(); });
  r.op("BothWay", [this] { BothWay(); });
  // Stores side 0 and Right_Drive stores 1. Both play the click, while the control and face
  // operations do not.
  r.op("Left_Drive", [this] { Left_Drive(); });
  r.op("Right_Drive", [this] { Right_Drive(); });
  // The number in the name is one above the stored value: Face_1 stores 0, Face_2 stores 1 and
  // Face_3 stores 2.
  r.op("Face_1", [this] { Face_1(); });
  r.op("Face_2", [this] { Face_2(); });
  r.op("Face_3", [this] { Face_3(); });
  r.op("Change_Name", [this] { Change_Name(); });
  r.op("Set_Player_Name", [this] { Set_Player_Name(); });
  // The lambda owns its copy of the text, so it can be moved on into OpenUrl().
  r.op("OpenUrl", [this](std::string url) { OpenUrl(std::move(url)); });
  r.op("Unlock_AllVehicle", [this] { Unlock_AllVehicle(); });
  r.op("OpenGarage_4m_Main", [this] { OpenGarage_4m_Main(); });
  r.op("Open_GaragePannel", [this] { Open_GaragePannel(); });
  r.op("Open_GaragePannel4mLevel", [this] { Open_GaragePannel4mLevel(); });
  r.op("Close_GaragePannel", [this] { Close_GaragePannel(); });
  r.op("BackLevel_4m_Garage", [this] { BackLevel_4m_Garage(); });
  r.op("Open_LevelPannl4mGaragePannel", [this] { Open_LevelPannl4mGaragePannel(); });
  r.op("NextCar", [this] { NextCar(); });
  r.op("BackCar", [this] { BackCar(); });
  r.op("Buy_Car", [this](int a) { Buy_Car(a); });
  r.op("Update_CoinText", [this] { Update_CoinText(); });
  r.op("UpdtaeCoinsTex", [this](int coin) { UpdtaeCoinsTex(coin); });
  r.op("Watch_RewardedAD", [this] { Watch_RewardedAD(); });
  r.op("Play_Sound", [this] { Play_Sound(); });
  r.op("Select_Level", [this](int no) { Select_Level(no); });
  r.op("PlayGame", [this] { PlayGame(); });
  r.op("UnlockAllLevel", [this] { UnlockAllLevel(); });
  r.op("Show_Interstitial_Ad", [this] { Show_Interstitial_Ad(); });
}
