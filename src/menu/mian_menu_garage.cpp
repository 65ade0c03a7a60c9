// The garage: its entries and exits, the carousel over trucks 0 to 2, and the truck shop.
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "menu/coins.h"
#include "menu/mian_menu.h"
#include "menu/truck_slots.h"
#include "menu/widget_ops.h"
#include "state/keys.h"

namespace {

using menu_widgets::set_active;
using menu_widgets::set_interactable;
using menu_widgets::set_text;

// Starts at 1 because the menu has no buy button for truck 0. Truck numbers run one below the
// field names: truck 1 is Vehicle2 with Buy2.
void all_buy_buttons_off(MianMenu& m) {
  for (int truck = 1; truck < keys::kTruckCount; ++truck)
    set_active(m.*kTruckSlots[truck].buy, false);
}

// Only a stored 1 counts as owned; any other number reads as not owned.
bool owned(MianMenu& m, int truck) {
  return m.engine().prefs().get_int(keys::truck_owned(truck)) == 1;
}

}  // namespace

void MianMenu::OpenGarage_4m_Main() {
  set_active(Main_Pannel, false);
  set_active(Garage_Pannel, true);
  Play_Sound();
  set_active(Garage_Pannel, true);
  set_active(Vehicle1, true);
  set_active(LevelSelection_Pannel, false);
  set_active(Vehicle2, false);
  set_active(Vehicle3, false);
  // The visible model, the saved truck and R_Num are all put at truck 0 here, since NextCar and
  // BackCar step from R_Num.
  engine().prefs().set_int(keys::kCar, 0);
  all_buy_buttons_off(*this);
  set_interactable(PlayButton, true);
  R_Num = 0;
  // Tells BackLevel_4m_Garage to return to the main panel instead of level selection.
  Open4mMain = true;
  // A showroom: the trucks can be looked at but no level was chosen to play.
  set_active(PlayButton, false);
}

void MianMenu::Open_GaragePannel() {
  set_active(Garage_Pannel, true);
  set_active(Vehicle1, true);
  engine().prefs().set_int(keys::kCar, 0);
  set_active(Setting_Pannel, false);
  set_active(Vehicle2, false);
  set_active(Vehicle3, false);
  set_text(PriceText, "0");
  Play_Sound();
  set_active(PlayButton, true);
}

// Swaps panels only; the truck, price and carousel position stay as they were.
void MianMenu::Open_GaragePannel4mLevel() {
  set_active(Garage_Pannel, true);
  set_active(LevelSelection_Pannel, false);
  Play_Sound();
}

void MianMenu::Close_GaragePannel() {
  set_active(Garage_Pannel, false);
  set_active(Vehicle1, false);
  set_active(Setting_Pannel, true);
  set_active(Vehicle2, false);
  set_active(Vehicle3, false);
  Play_Sound();
}

void MianMenu::BackLevel_4m_Garage() {
  if (Open4mMain) {
    set_active(Main_Pannel, true);
    // Cleared once used, so a later visit from level selection returns there.
    Open4mMain = false;
  } else {
    set_active(LevelSelection_Pannel, true);
  }
  set_active(Garage_Pannel, false);
  Play_Sound();
  set_active(Vehicle1, false);
  set_active(Vehicle2, false);
  set_active(Vehicle3, false);
}

void MianMenu::Open_LevelPannl4mGaragePannel() {
  set_active(Garage_Pannel, false);
  set_active(LevelSelection_Pannel, true);
  Play_Sound();
}

// Truck 1 or 2 as the carousel shows it. Only the view of truck 2 ends with a click, so a press
// that moves onto truck 2 clicks twice.
void MianMenu::show_truck(int truck) {
  const TruckSlot& shown = kTruckSlots[truck];
  const TruckSlot& other = kTruckSlots[truck == 1 ? 2 : 1];
  // The truck is saved before ownership is checked. Ownership decides the buy button, PlayButton
  // and the price text, not this save.
  engine().prefs().set_int(keys::kCar, truck);
  set_active(this->*other.buy, false);
  const bool have = owned(*this, truck);
  set_active(this->*shown.buy, !have);
  set_interactable(PlayButton, have);
  set_text(PriceText, have ? "0" : std::to_string(this->*shown.price));
  if (truck == 2) Play_Sound();
}

void MianMenu::NextCar() {
  // R_Num stops at 2, the carousel's last truck: a press moves 0 to 1 and 1 to 2, then leaves it
  // at 2.
  if (R_Num <= 1) {
    ++R_Num;
    Play_Sound();
  }
  // At the last truck a press repeats its view, click included.
  if (R_Num == 1 || R_Num == 2) {
    // Hides just the model before the current one, relying on R_Num having named the truck on
    // show.
    set_active(this->*kTruckSlots[R_Num - 1].model, false);
    set_active(this->*kTruckSlots[R_Num].model, true);
    show_truck(R_Num);
  }
}

void MianMenu::BackCar() {
  // At truck 0 a press does nothing, not even a click.
  if (R_Num <= 0) return;
  --R_Num;
  Play_Sound();
  // Truck 0 is set up by hand because show_truck handles only trucks 1 and 2. It has no price and
  // PlayButton is enabled without an ownership check.
  if (R_Num == 0) {
    set_active(Vehicle1, true);
    set_active(Vehicle2, false);
    set_active(Buy2, false);
    set_text(PriceText, "0");
    set_interactable(PlayButton, true);
    engine().prefs().set_int(keys::kCar, 0);
    set_active(Buy3, false);
  } else if (R_Num == 1) {
    set_active(Vehicle3, false);
    set_active(Vehicle2, true);
    show_truck(1);
    // show_truck(1) makes no sound, so this is the second click of the step from truck 2 to truck
    // 1.
    Play_Sound();
  }
}

// Charges and marks the truck given, whichever the garage shows and whether or not it is owned.
void MianMenu::Buy_Car(int a) {
  if (a < 1 || a >= keys::kTruckCount) {
    Play_Sound();
    return;
  }
  engine::PrefStore& prefs = engine().prefs();
  const TruckSlot& truck = kTruckSlots[a];
  const std::int32_t price = this->*truck.price;
  // A balance equal to the price is enough: 500 coins buy a truck priced at 500 and leave 0.
  if (prefs.get_int(keys::kTotalCoins) < price) {
    Play_Sound();
    return;
  }
  // The price is widened to 64 bits before it is negated, because negating the lowest 32-bit value
  // would overflow.
  prefs.update_int(keys::kTotalCoins,
                   [price](std::int32_t coins) { return coins::add(coins, -std::int64_t{price}); });
  const std::string key = keys::truck_owned(a);
  prefs.set_int(key, 1);
  // Reads the flag back, so the buttons and the saved truck change only if the store now holds the
  // 1.
  if (prefs.get_int(key) == 1) {
    set_active(this->*truck.buy, false);
    set_interactable(PlayButton, true);
    prefs.set_int(keys::kCar, a);
  }
  Update_CoinText();
  Play_Sound();
}

// Marks every truck from 1 up as owned, including those beyond the carousel, without a charge. The
// balance, the saved truck and R_Num stay unchanged.
void MianMenu::Unlock_AllVehicle() {
  for (int truck = 1; truck < keys::kTruckCount; ++truck) {
    engine().prefs().set_int(keys::truck_owned(truck), 1);
    set_active(this->*kTruckSlots[truck].buy, false);
  }
  set_interactable(PlayButton, true);
}

void MianMenu::Update_CoinText() {
  for (engine::Text* label : TotalCoin)
    set_text(label, std::to_string(engine().prefs().get_int(keys::kTotalCoins)));
}

// A negative coin lowers the balance. The sum stops at the 32-bit limits: 2147483600 plus 100 is
// stored as 2147483647.
void MianMenu::UpdtaeCoinsTex(int coin) {
  engine::PrefStore& prefs = engine().prefs();
  prefs.update_int(keys::kTotalCoins,
                   [coin](std::int32_t coins) { return coins::add(coins, coin); });
  Update_CoinText();
}

// No ad is requested and no coins are granted: the control only clicks.
void MianMenu::Watch_RewardedAD() {
  Play_Sound();
}

void MianMenu::Play_Sound() {
  // With asserts enabled an unset player stops the program here; with them compiled out the click
  // is skipped.
  assert(Sound_Source && "menu audio player not set in the scene");
  if (Sound_Source) Sound_Source->play_one_shot(Click_Sound);
}
