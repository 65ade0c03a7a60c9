#include "gameplay/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflect.h"
#include "gameplay/payout.h"
#include "gameplay/timer.h"
#include "gameplay/truck_driver.h"
#include "state/keys.h"
#include "vehicle/cargo_report.h"
#include "vehicle/courses.h"
#include "vehicle/truck.h"

namespace {

constexpr engine::Color kReadout{1, 1, 1, 1};
constexpr engine::Color kWarning{1.0f, 0.32f, 0.22f, 1};
constexpr float kFlashHz = 4;
constexpr float kSlideHold = 1.0f;  // seconds the warning outlasts the slide
// The truck is set down at the start and its load shifts as it lands on the bed: that is no
// slide to warn of, and a warning the player did nothing to cause.
constexpr double kSettleSeconds = 2.0;
constexpr float kMpsToKmh = 3.6f;

bool up(const engine::GameObject* o) {
  return o && o->active_self();
}

void set_text(engine::Text* t, std::string text) {
  if (t) t->text = std::move(text);
}

std::string clock_text(std::int32_t seconds) {
  seconds = std::max(seconds, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
  return buf;
}

std::string gear_text(int gear, float speed) {
  if (gear < 0) return "GEAR R";
  if (std::fabs(speed) < 0.3f && gear == 1) return "GEAR 1";
  return "GEAR " + std::to_string(gear);
}

}  // namespace

void Hud::reflect(engine::Reflector& r) {
  r.field("HudRoot", HudRoot);
  r.field("Countdown", Countdown);
  r.field("Panels", Panels);
  r.field("PauseButton", PauseButton);
  r.field("ResetButton", ResetButton);
  r.field("SpeedText", SpeedText);
  r.field("GearText", GearText);
  r.field("CargoText", CargoText);
  r.field("FinishText", FinishText);
  r.field("FailReason", FailReason);
  r.field("CoinsEarned", CoinsEarned);
  r.field("TimeLeft", TimeLeft);
  r.field("PlayOnButton", PlayOnButton);
}

void Hud::start() {
  level_ = engine().prefs().get_int(keys::kLevelNumber);
  coins_at_start_ = engine().prefs().get_int(keys::kTotalCoins);
  route_ = Map && level_ >= 0 && level_ < vehicle::kLevelCount ? &Map->route(level_) : nullptr;
  along_ = 0;
  show_hud(driving());
}

bool Hud::driving() const {
  for (const engine::GameObject* p : Panels)
    if (up(p)) return false;
  // The finish and a drop switch the level clock off; a time-out shows its text.
  if (LevelClock && !LevelClock->active_self()) return false;
  return !up(TimeUp) && !up(Congratulation);
}

void Hud::show_hud(bool on) {
  if (HudRoot && HudRoot->active_self() != on) HudRoot->set_active(on);
  if (Countdown && Countdown->active_self() != on) Countdown->set_active(on);
}

void Hud::changed(engine::GameObject& o) {
  // The scene is going: its objects are being switched off one by one.
  if (!game_object().live()) return;
  show_hud(driving());
  if (!o.active_self()) return;
  if (&o == FailPanel) {
    set_text(FailReason, up(TimeUp) ? "Time's up" : "Cargo lost");
  } else if (&o == CompletePanel) {
    const std::int64_t earned =
        std::int64_t{engine().prefs().get_int(keys::kTotalCoins)} - coins_at_start_;
    set_text(CoinsEarned, "Coins earned: +" + std::to_string(std::max<std::int64_t>(earned, 0)));
    if (Clock) set_text(TimeLeft, "Time left: " + clock_text(Clock->timeLeft));
    // After a win the saved level already names the next one, so the replay plays that; the
    // last level stays the last.
    if (PlayOnButton)
      PlayOnButton->label =
          engine().prefs().get_int(keys::kLevelNumber) != level_ ? "NEXT LEVEL" : "PLAY AGAIN";
  }
}

void Hud::update() {
  clock_ += engine().time().real_delta_time();
  const bool on = driving();
  show_hud(on);
  if (on) update_readouts();
}

void Hud::update_readouts() {
  const vehicle::Truck* truck = Seat ? Seat->truck() : nullptr;
  if (!truck) return;
  const float v = truck->speed();
  set_text(SpeedText,
           std::to_string(static_cast<int>(std::lround(std::fabs(v) * kMpsToKmh))) + " km/h");
  set_text(GearText, gear_text(truck->gear(), v));

  const vehicle::CargoReport cargo = vehicle::cargo_report(*truck);
  const float dt = engine().time().real_delta_time();
  const bool sliding = cargo.sliding && clock_ >= kSettleSeconds;
  slide_shown_for_ = sliding ? kSlideHold : std::max(0.0f, slide_shown_for_ - dt);
  if (CargoText) {
    CargoText->text = "BOXES " + std::to_string(cargo.on_bed) + "/" + std::to_string(cargo.total);
    const bool lit = static_cast<long>(clock_ * kFlashHz * 2) % 2 == 0;
    const bool warn = cargo.on_bed < cargo.total || (slide_shown_for_ > 0 && lit);
    CargoText->color = warn ? kWarning : kReadout;
  }

  const engine::Transform& t = truck->game_object().transform();
  if (route_) {
    along_ = route_->project(t.position(), along_, 30.0f);
    const int left = static_cast<int>(std::lround(std::max(0.0f, route_->length() - along_)));
    set_text(FinishText, "FINISH " + std::to_string(left) + " m");
    update_map(t.position(), t.forward());
  }
}

void Hud::update_map(const engine::Vec3& at, const engine::Vec3& forward) {
  if (!RouteMap) return;
  const float w = RouteMap->rect.w, h = RouteMap->rect.h;
  // The map follows only the truck's place, heading and progress: while they hold (a paused
  // level, a truck at rest) the map already shows them.
  const MapKey key{at, forward, along_, w, h};
  if (map_key_ && map_key_->same(key)) return;
  map_key_ = key;
  const float scale = w / kMapMetres;  // canvas units per metre
  // The truck sits a little below the map's middle, pointing up.
  const float cx = w / 2, cy = h * 0.62f;
  const float flen = std::hypot(forward.x, forward.z);
  const float fx = flen > 1e-4f ? forward.x / flen : 0, fz = flen > 1e-4f ? forward.z / flen : 1;
  // A ground point as (right, ahead) of the truck, then on the map.
  const auto to_map = [&](const engine::Vec3& p, float& mx, float& my) {
    const float dx = p.x - at.x, dz = p.z - at.z;
    const float ahead = dx * fx + dz * fz, right = dx * fz - dz * fx;
    mx = cx + right * scale;
    my = cy - ahead * scale;
  };
  const auto place = [](engine::Image& img, float x, float y) {
    img.rect.anchor_x = img.rect.anchor_y = 0;
    img.rect.x = x - img.rect.w / 2;
    img.rect.y = y - img.rect.h / 2;
  };
  const float first = std::max(0.0f, along_ - 3 * kDotSpacing);
  for (std::size_t i = 0; i < RouteDots.size(); ++i) {
    engine::Image* dot = RouteDots[i];
    if (!dot) continue;
    const float s = first + kDotSpacing * static_cast<float>(i);
    float mx = 0, my = 0;
    to_map(route_->point_at(s), mx, my);
    const bool inside = s <= route_->length() && mx >= dot->rect.w / 2 &&
                        mx <= w - dot->rect.w / 2 && my >= dot->rect.h / 2 &&
                        my <= h - dot->rect.h / 2;
    dot->set_enabled(inside);
    if (inside) place(*dot, mx, my);
  }
  if (FinishMark) {
    float mx = 0, my = 0;
    to_map(route_->point_at(route_->length()), mx, my);
    // Farther than the map reaches: on its edge, in the finish's direction.
    const float dx = mx - cx, dy = my - cy;
    const float rx = (w - FinishMark->rect.w) / 2,
                ry = std::min(cy, h - cy) - FinishMark->rect.h / 2;
    const float k =
        std::max({std::fabs(dx) / std::max(rx, 1.0f), std::fabs(dy) / std::max(ry, 1.0f), 1.0f});
    place(*FinishMark, cx + dx / k, cy + dy / k);
  }
}
