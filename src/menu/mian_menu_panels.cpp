// Menu start-up, the moves between panels, the settings and profile controls, exit and links.
#include <array>

#include "ads/game_ads.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "menu/mian_menu.h"
#include "menu/widget_ops.h"
#include "state/keys.h"

namespace {

using Panel = engine::GameObject* MianMenu::*;

// kNone must stay first: a move that lists fewer than three steps leaves the rest of its array
// zero-initialised, and zero has to mean "do nothing".
enum class Step { kNone, kClick, kShowLargeBanner, kHideLargeBanner, kShowSmallBanner, kQuit };

// A move between panels: one panel off, one on (either may be absent), then up to three steps.
struct PanelMove {
  // Pointers to members, not to objects, so one constexpr move works for whichever menu run() is
  // given.
  Panel off;
  Panel on;
  std::array<Step, 3> then;
};

constexpr PanelMove kOpenProfile{
    &MianMenu::Main_Pannel, &MianMenu::Profile_Pannel, {Step::kClick, Step::kShowLargeBanner}};
constexpr PanelMove kBackFromProfile{
    &MianMenu::Profile_Pannel, &MianMenu::Main_Pannel, {Step::kClick, Step::kHideLargeBanner}};
constexpr PanelMove kOpenShop{
    &MianMenu::Main_Pannel, &MianMenu::Shop_Pannel, {Step::kClick, Step::kShowLargeBanner}};
constexpr PanelMove kBackFromShop{
    &MianMenu::Shop_Pannel, &MianMenu::Main_Pannel, {Step::kClick, Step::kHideLargeBanner}};
constexpr PanelMove kOpenSettings{
    &MianMenu::Main_Pannel, &MianMenu::Setting_Pannel, {Step::kClick, Step::kShowLargeBanner}};
// Coming back from settings or levels leaves the large banner up.
constexpr PanelMove kBackFromSettings{
    &MianMenu::Setting_Pannel, &MianMenu::Main_Pannel, {Step::kClick}};
// This move fills all three step slots; a longer one needs a larger array in PanelMove.
constexpr PanelMove kOpenLevels{&MianMenu::Main_Pannel,
                                &MianMenu::LevelSelection_Pannel,
                                {Step::kClick, Step::kShowSmallBanner, Step::kShowLargeBanner}};
constexpr PanelMove kBackFromLevels{
    &MianMenu::LevelSelection_Pannel, &MianMenu::Main_Pannel, {Step::kClick}};
constexpr PanelMove kExit{nullptr, nullptr, {Step::kClick, Step::kQuit}};
// Hides the main panel and shows nothing in its place. The quit request goes out before the click,
// the reverse of kExit.
constexpr PanelMove kExitFromMain{&MianMenu::Main_Pannel, nullptr, {Step::kQuit, Step::kClick}};

// Carries out one move: the old panel goes off before the new one comes on, then the steps run in
// array order.
void run(MianMenu& m, const PanelMove& mv) {
  // The test is on the member pointer, meaning "this move names a panel". A named panel the scene
  // left unset still reaches set_active(), which asserts.
  if (mv.off) menu_widgets::set_active(m.*mv.off, false);
  if (mv.on) menu_widgets::set_active(m.*mv.on, true);
  for (Step s : mv.then) {
    switch (s) {
      case Step::kNone:
        break;
      case Step::kClick:
        m.Play_Sound();
        break;
      case Step::kShowLargeBanner:
        game_ads::show_large_banner();
        break;
      case Step::kHideLargeBanner:
        game_ads::hide_large_banner();
        break;
      case Step::kShowSmallBanner:
        game_ads::show_small_banner();
        break;
      case Step::kQuit:
        m.engine().app().quit();
        break;
    }
  }
}

// A group of buttons of which the chosen one is greyed out (it cannot be chosen again) and the
// others stay pressable. The index of a button in its group is the value the choice stores.
struct RadioGroup {
  // Groups of two fill the last slot with nullptr, which choose() skips.
  std::array<Panel, 3> buttons;
};

// The order is part of the saved data: Ster is 0, Tillt 1 and Both 2, as start() reads them back.
// Reordering would change what existing saves mean.
constexpr RadioGroup kControlGroup{{&MianMenu::Ster, &MianMenu::Tillt, &MianMenu::Both}};
constexpr RadioGroup kDriveSideGroup{{&MianMenu::LeftDrive, &MianMenu::RightDrive, nullptr}};
constexpr RadioGroup kSoundGroup{{&MianMenu::SoundOff, &MianMenu::SoundOn, nullptr}};
constexpr RadioGroup kFaceGroup{{&MianMenu::Face1, &MianMenu::Face2, &MianMenu::Face3}};

// Sets the whole group on each call, so the previous choice becomes pressable again without being
// remembered. With kSoundGroup and chosen 1, SoundOff is enabled and SoundOn greyed out; an index
// that matches no button leaves them all enabled.
void choose(MianMenu& m, const RadioGroup& g, int chosen) {
  for (int i = 0; i < static_cast<int>(g.buttons.size()); ++i)
    if (g.buttons[i]) menu_widgets::set_interactable(m.*g.buttons[i], i != chosen);
}

// Plays no click, unlike set_drive_side(): start() also comes through here, so a click would sound
// while the menu is loading.
void set_control(MianMenu& m, int mode) {
  choose(m, kControlGroup, mode);
  m.engine().prefs().set_int(keys::kControl, mode);
}

void set_drive_side(MianMenu& m, int side) {
  choose(m, kDriveSideGroup, side);
  m.Play_Sound();
  m.engine().prefs().set_int(keys::kDriveSide, side);
}

// 0 is off, 1 on: the button index and the stored volume are the same number.
void set_sound(MianMenu& m, int on) {
  // Depends on SoundOff being at index 0 and SoundOn at index 1 in kSoundGroup; swapping them
  // would grey out the wrong button for the stored volume.
  choose(m, kSoundGroup, on);
  m.engine().prefs().set_float(keys::kSound, static_cast<float>(on));
  m.engine().audio().set_volume(static_cast<float>(on));
}

void set_face(MianMenu& m, int face) {
  choose(m, kFaceGroup, face);
  m.engine().prefs().set_int(keys::kFace, face);
}

// With asserts off, a missing slider is skipped and the rest of start() still runs.
void set_slider(engine::Slider* s, float v) {
  assert(s && "menu sound slider not set in the scene");
  if (s) s->set_value(v);
}

}  // namespace

// Brings the menu in line with the stored settings, or writes the first-run defaults, before the
// unlocks and banners are set up.
void MianMenu::start() {
  engine::PrefStore& prefs = engine().prefs();
  engine().time().set_time_scale(1.0f);
  // Zero means the defaults have not been written yet; the other branch sets the flag, so later
  // starts come this way.
  if (prefs.get_int(keys::kFirst) != 0) {
    engine().audio().set_volume(prefs.get_float(keys::kSound));
    set_slider(SoundBar, prefs.get_float(keys::kSound));
    // A stored mode outside 0 to 2 leaves the mode buttons as the scene has them.
    switch (prefs.get_int(keys::kControl)) {
      // Going through the button's own method keeps buttons and store together: a stored 1 calls
      // Tilt(), which greys out Tillt and writes 1 back unchanged.
      case 0:
        Steer();
        break;
      case 1:
        Tilt();
        break;
      case 2:
        BothWay();
        break;
      default:
        break;
    }
  } else {
    prefs.set_int(keys::kFirst, 1);
    prefs.set_float(keys::kSound, 1.0f);
    set_slider(SoundBar, prefs.get_float(keys::kSound));
    // Also stores mode 0, so the next start finds a valid control mode.
    Steer();
  }
  apply_unlocks(false);
  Unlock_AllVehicle();
  game_ads::show_small_banner();
  // Of the panel moves, only those back from the profile and the shop take this large banner down
  // again.
  game_ads::show_large_banner();
}

void MianMenu::OpenProfile_4m_Main() {
  run(*this, kOpenProfile);
}
void MianMenu::BackMain_4m_Profile() {
  run(*this, kBackFromProfile);
}
void MianMenu::OpenShopPannel_4m_Main() {
  run(*this, kOpenShop);
}
void MianMenu::BackMain_4m_Shop() {
  run(*this, kBackFromShop);
}
void MianMenu::OpenSetting_4m_Main() {
  run(*this, kOpenSettings);
}
void MianMenu::BackMain_4m_Setting() {
  run(*this, kBackFromSettings);
}
void MianMenu::OpenLevel_4m_Main() {
  run(*this, kOpenLevels);
}
void MianMenu::BackMain_4m_Level() {
  run(*this, kBackFromLevels);
}
void MianMenu::Exit() {
  run(*this, kExit);
}
void MianMenu::OpenExit_4m_Main() {
  run(*this, kExitFromMain);
}

void MianMenu::SoundOnSet() {
  set_sound(*this, 1);
}
void MianMenu::SoundOffSet() {
  set_sound(*this, 0);
}

// Takes any level, not just 0 or 1, and leaves the SoundOn and SoundOff buttons as they are.
void MianMenu::SoundSet(float Sound) {
  engine().prefs().set_float(keys::kSound, Sound);
  // Read back from the store, so the volume heard now is the one start() will restore.
  engine().audio().set_volume(engine().prefs().get_float(keys::kSound));
}

void MianMenu::Steer() {
  set_control(*this, 0);
}
void MianMenu::Tilt() {
  set_control(*this, 1);
}
void MianMenu::BothWay() {
  set_control(*this, 2);
}
void MianMenu::Left_Drive() {
  set_drive_side(*this, 0);
}
void MianMenu::Right_Drive() {
  set_drive_side(*this, 1);
}
void MianMenu::Face_1() {
  set_face(*this, 0);
}
void MianMenu::Face_2() {
  set_face(*this, 1);
}
void MianMenu::Face_3() {
  set_face(*this, 2);
}

// Copies the typed name to the labels and then to the store, where Set_Player_Name() finds it.
// Empty text is accepted and clears both.
void MianMenu::Change_Name() {
  assert(PlayerName && "menu name field not set in the scene");
  const std::string name = PlayerName ? PlayerName->text : std::string();
  for (engine::Text* label : DriverName) menu_widgets::set_text(label, name);
  engine().prefs().set_string(keys::kPlayerName, name);
}

// The opposite direction to Change_Name(): from the store to the labels, leaving the input field
// alone.
void MianMenu::Set_Player_Name() {
  for (engine::Text* label : DriverName)
    menu_widgets::set_text(label, engine().prefs().get_string(keys::kPlayerName));
}

// The application refuses anything but an http or https link, with a log line.
void MianMenu::OpenUrl(std::string url) {
  // The result is not looked at, so the click plays for a refused link too.
  engine().app().open_url(url);
  Play_Sound();
}
