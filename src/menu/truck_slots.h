#pragma once
// The nine trucks as the menu controller holds them: model, buy button and price field, by truck
// index. Truck 0 has no buy button and is always owned; its price field is never read.
#include <array>
#include <cstdint>

#include "menu/mian_menu.h"
#include "state/keys.h"

struct TruckSlot {
  engine::GameObject* MianMenu::*model;
  engine::GameObject* MianMenu::*buy;
  std::int32_t MianMenu::*price;
};

inline constexpr std::array<TruckSlot, keys::kTruckCount> kTruckSlots{{
    {&MianMenu::Vehicle1, nullptr, &MianMenu::Vehicle1_Price},
    {&MianMenu::Vehicle2, &MianMenu::Buy2, &MianMenu::Vehicle2_Price},
    {&MianMenu::Vehicle3, &MianMenu::Buy3, &MianMenu::Vehicle3_Price},
    {&MianMenu::Vehicle4, &MianMenu::Buy4, &MianMenu::Vehicle4_Price},
    {&MianMenu::Vehicle5, &MianMenu::Buy5, &MianMenu::Vehicle5_Price},
    {&MianMenu::Vehicle6, &MianMenu::Buy6, &MianMenu::Vehicle6_Price},
    {&MianMenu::Vehicle7, &MianMenu::Buy7, &MianMenu::Vehicle7_Price},
    {&MianMenu::Vehicle8, &MianMenu::Buy8, &MianMenu::Vehicle8_Price},
    {&MianMenu::Vehicle9, &MianMenu::Buy9, &MianMenu::Vehicle9_Price},
}};

// The garage carousel shows trucks 0 to 2 only.
inline constexpr int kCarouselTrucks = 3;
