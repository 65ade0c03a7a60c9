// The garage: the nine trucks (the carousel shows the first three), each with its name, a side
// view and bars for its top speed, power, mass, grip and cargo from the truck table; the price
// label, the buy buttons, the play button and the ways out. The view stands in the preview's
// rectangle until the truck is drawn there in 3D.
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
constexpr engine::Color kTyre{0.06f, 0.06f, 0.06f, 1};

// Where the parts sit (canvas units): the preview on the left, the truck's card on the right.
constexpr float kPreviewX = -200, kPreviewTop = 112, kPreviewW = 500, kPreviewH = 250;
constexpr float kCardX = 250, kCardTop = 112, kCardW = 360;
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

// A side view from rectangles, to scale: the cab at the front (right), the bed behind it, the
// wheels under the axles.
void side_view(engine::GameObject& stage, const vehicle::TruckSpec& s) {
  const engine::Color paint{s.colour.r, s.colour.g, s.colour.b, 1};
  const engine::Color dark{s.colour.r * 0.6f, s.colour.g * 0.6f, s.colour.b * 0.6f, 1};
  const float length = vehicle::chassis_length(s);
  const float k = (kPreviewW - 60) / std::max(length, 1.0f);  // canvas units per metre
  const float front = vehicle::chassis_front(s);
  const float ground = kPreviewH - 30;
  // x of a point `z` metres along the truck, front to the right.
  const auto x_of = [&](float z) { return kPreviewW / 2 + (z - (front - length / 2)) * k; };
  const auto box = [&](const char* name, float z0, float z1, float y0, float y1, engine::Color c) {
    picture(stage, name,
            {0, 0, x_of(std::min(z0, z1)), ground - y1 * k, std::fabs(z1 - z0) * k, (y1 - y0) * k},
            c);
  };
  const float bed_front = front - s.cab_length - 0.25f;
  const float floor = s.bed_floor;
  box("Frame", front - length, front, s.wheel_radius * 0.9f, floor, dark);
  box("Cab", front - s.cab_length, front, floor, s.cab_height, paint);
  box("Window", front - s.cab_length * 0.45f, front - 0.1f, s.cab_height * 0.62f,
      s.cab_height * 0.9f, {0.75f, 0.85f, 0.95f, 1});
  box("Bed", bed_front - s.bed_length, bed_front, floor, floor + s.wall_height, paint);
  const float cube = s.cargo.box;
  for (int i = 0; i < std::min(s.cargo.rows, 4); ++i) {
    const float z1 = bed_front - 0.1f - static_cast<float>(i) * (cube + 0.05f);
    box(("Box" + std::to_string(i)).c_str(), z1 - cube, z1, floor + s.wall_height * 0.3f,
        floor + s.wall_height * 0.3f + cube, {0.62f, 0.45f, 0.25f, 1});
  }
  for (int a = 0; a < s.axle_count; ++a) {
    const float z = s.axles[static_cast<std::size_t>(a)].z, r = s.wheel_radius;
    box(("Wheel" + std::to_string(a)).c_str(), z - r, z + r, 0, 2 * r, kTyre);
  }
}

void truck_card(engine::GameObject& model, const vehicle::TruckSpec& s) {
  engine::GameObject& stage = model.add_child("Stage");
  auto& area = stage.add_component<engine::Image>();
  area.rect = left_of_banners(kPreviewX, kPreviewTop, kPreviewW, kPreviewH);
  area.color = {0, 0, 0, 0};  // the stage's backdrop is the preview's
  side_view(stage, s);

  label(model, "Name", upper(s.name),
        left_of_banners(kPreviewX, kPreviewTop + kPreviewH + 8, kPreviewW - 260, 48), 40);
  for (std::size_t i = 0; i < kStats.size(); ++i) {
    const Stat& stat = kStats[i];
    const float y = kCardTop + 16 + kRowH * static_cast<float>(i);
    engine::GameObject& row = model.add_child(std::string("Stat") + stat.label);
    label(row, "Label", stat.label, left_of_banners(kCardX - 115, y, 130, 36), 24);
    engine::Image& track =
        picture(row, "Bar", left_of_banners(kCardX + 20, y + 8, 130, 20), kBarTrack);
    const float share = std::clamp(stat.value(s) / std::max(table_max(stat), 1e-6f), 0.0f, 1.0f);
    picture(track.game_object(), "Fill", {0, 0.5f, 0, 0, 130 * share, 20}, kBarFill);
    label(row, "Value", stat.text(s), left_of_banners(kCardX + 140, y, 100, 36), 24);
  }
}

}  // namespace

void build_garage_panel(engine::Engine& engine, MianMenu& menu) {
  engine::GameObject& p = panel(engine, "GaragePanel", kGarageBackground);
  p.set_active(false);
  menu.Garage_Pannel = &p;
  title(p, "GARAGE");
  coin_counter(p, menu);

  // Where the chosen truck is shown; a 3D view of it belongs in this rectangle.
  picture(p, "TruckPreview", left_of_banners(kPreviewX, kPreviewTop, kPreviewW, kPreviewH), kStage);
  for (int truck = 0; truck < keys::kTruckCount; ++truck) {
    engine::GameObject& model = p.add_child("Truck" + std::to_string(truck + 1));
    truck_card(model, vehicle::truck_spec(truck));
    model.set_active(false);
    menu.*kTruckSlots[truck].model = &model;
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
