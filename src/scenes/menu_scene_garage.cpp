// The garage: the nine trucks (the carousel shows the first three), each a picture where the
// window turns its model in 3D, with its name and bars for its top speed, power, mass, grip and
// cargo from the truck table; the price label, the buy buttons, the play button and the ways out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "menu/mian_menu.h"
#include "menu/truck_slots.h"
#include "scenes/menu_parts.h"
#include "vehicle/truck_spec.h"

namespace scenes::menu_parts {
namespace {

constexpr engine::Color kGarageBackground{0.16f, 0.16f, 0.17f, 1};
constexpr engine::Color kStage{0.10f, 0.11f, 0.12f, 1};
constexpr engine::Color kBarTrack{0.30f, 0.30f, 0.32f, 1};
constexpr engine::Color kBarFill{0.95f, 0.62f, 0.12f, 1};

// Where the parts sit (canvas units): the preview on the left, the truck's card on the right.
constexpr float kPreviewX = -200, kPreviewTop = 112, kPreviewW = 500, kPreviewH = 250;
constexpr float kCardX = 250, kCardTop = 112;
constexpr float kRowH = 46;

struct Stat {
  const char* label;
  float (*value)(const vehicle::TruckSpec&);
  std::string (*text)(const vehicle::TruckSpec&);
};

std::string format(const char* f, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

constexpr std::array<Stat, 5> kStats{{
    {"TOP SPEED", [](const vehicle::TruckSpec& s) { return s.top_speed; },
     [](const vehicle::TruckSpec& s) { return format("%.0f km/h", s.top_speed * 3.6); }},
    {"POWER", [](const vehicle::TruckSpec& s) { return s.engine_force; },
     [](const vehicle::TruckSpec& s) { return format("%.0f kN", s.engine_force / 1000.0); }},
    {"MASS", [](const vehicle::TruckSpec& s) { return s.mass; },
     [](const vehicle::TruckSpec& s) { return format("%.1f t", s.mass / 1000.0); }},
    {"GRIP", [](const vehicle::TruckSpec& s) { return s.grip; },
     [](const vehicle::TruckSpec& s) { return format("%.2f", s.grip); }},
    {"CARGO",
     [](const vehicle::TruckSpec& s) { return static_cast<float>(vehicle::cargo_count(s)); },
     [](const vehicle::TruckSpec& s) {
       return std::to_string(vehicle::cargo_count(s)) + " boxes";
     }},
}};

// The largest value of a stat over the whole table, which fills its bar.
float table_max(const Stat& stat) {
  float m = 0;
  for (const vehicle::TruckSpec& s : vehicle::truck_specs()) m = std::max(m, stat.value(s));
  return m;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The truck's picture (where its model turns) and its card beside it: the name under the
// picture, the stat bars to its right. The card lays out from the picture's top-left corner.
void truck_card(engine::Image& picture_of_truck, const vehicle::TruckSpec& s) {
  engine::GameObject& model = picture_of_truck.game_object();
  label(model, "Name", upper(s.name), {0, 0, 130, kPreviewH + 8, kPreviewW - 260, 48}, 40);
  const float card_left = kCardX - kPreviewX + kPreviewW / 2 - 180;
  for (std::size_t i = 0; i < kStats.size(); ++i) {
    const Stat& stat = kStats[i];
    const float y = kCardTop - kPreviewTop + 16 + kRowH * static_cast<float>(i);
    // On the picture's own object, so that they lay out from its corner.
    const std::string name = stat.label;
    label(model, name, stat.label, {0, 0, card_left, y, 130, 36}, 24);
    engine::Image& track =
        picture(model, name + " bar", {0, 0, card_left + 135, y + 8, 130, 20}, kBarTrack);
    const float share = std::clamp(stat.value(s) / std::max(table_max(stat), 1e-6f), 0.0f, 1.0f);
    picture(track.game_object(), "Fill", {0, 0.5f, 0, 0, 130 * share, 20}, kBarFill);
    label(model, name + " value", stat.text(s), {0, 0, card_left + 270, y, 100, 36}, 24);
  }
}

}  // namespace

void build_garage_panel(engine::Engine& engine, MianMenu& menu) {
  engine::GameObject& p = panel(engine, "GaragePanel", kGarageBackground);
  p.set_active(false);
  menu.Garage_Pannel = &p;
  title(p, "GARAGE");
  coin_counter(p, menu);

  // Each truck's picture is where its model turns; its card comes and goes with it.
  for (int truck = 0; truck < keys::kTruckCount; ++truck) {
    engine::Image& shown =
        picture(p, "Truck" + std::to_string(truck + 1),
                left_of_banners(kPreviewX, kPreviewTop, kPreviewW, kPreviewH), kStage);
    truck_card(shown, vehicle::truck_spec(truck));
    shown.game_object().set_active(false);
    menu.*kTruckSlots[truck].model = &shown.game_object();
  }

  const float arrows_y = kPreviewTop + kPreviewH + 8;
  button(p, "Prev", "< PREV", left_of_banners(kPreviewX - kPreviewW / 2 + 60, arrows_y, 120, 52),
         [&menu] { menu.BackCar(); });
  button(p, "Next", "NEXT >", left_of_banners(kPreviewX + kPreviewW / 2 - 60, arrows_y, 120, 52),
         [&menu] { menu.NextCar(); });

  const float price_y = kCardTop + 16 + kRowH * 5 + 10;
  label(p, "PriceLabel", "PRICE", left_of_banners(kCardX - 115, price_y, 130, 44), 28);
  menu.PriceText = &label(p, "PriceText", "0", left_of_banners(kCardX + 20, price_y, 110, 44), 32);
  label(p, "PriceUnit", "COINS", left_of_banners(kCardX + 130, price_y, 100, 44), 24);
  for (int truck = 1; truck < keys::kTruckCount; ++truck) {
    engine::Button& buy = button(p, "Buy" + std::to_string(truck + 1), "BUY",
                                 left_of_banners(kCardX, price_y + 52, 220, 60),
                                 [&menu, truck] { menu.Buy_Car(truck); });
    buy.game_object().set_active(false);
    menu.*kTruckSlots[truck].buy = &buy.game_object();
  }
  menu.PlayButton = &button(p, "PlayButton", "PLAY", {0, 1, 640, -30, 280, 84}, [&menu] {
                       menu.PlayGame();
                     }).game_object();

  button(p, "Back", "BACK", {0, 1, 40, -36, 160, 60}, [&menu] { menu.BackLevel_4m_Garage(); });
  button(p, "Levels", "LEVELS", {0, 1, 216, -36, 160, 60},
         [&menu] { menu.Open_LevelPannl4mGaragePannel(); });
  // Back to the settings panel, for a garage opened from there.
  button(p, "Settings", "SETTINGS", {0, 1, 392, -36, 200, 60},
         [&menu] { menu.Close_GaragePannel(); });
}

}  // namespace scenes::menu_parts
