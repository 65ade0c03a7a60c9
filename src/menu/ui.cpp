/*
 * Runs a level menu from two stored numbers: the level last picked and the furthest one reached.
 * On waking, awake() raises the second to the first if needed, then unlocks and marks buttons from
 * it. Picking a level stores its number and starts a routine that shows the loading panel, asks
 * for an ad and loads the gameplay scene. The number has to be stored before the scene loads,
 * because the load call itself does not carry it.
 */
#include "menu/ui.h"

#include <cassert>
#include <cstdint>

#include "ads/game_ads.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "menu/widget_ops.h"
#include "state/keys.h"
#include "state/scene_ids.h"

namespace {

// Used both to paint the furthest level and to find it again in green_levels(), which compares for
// exact equality.
constexpr engine::Color kGreen{0, 1, 0, 1};

// Gives null when the button or its image is missing and asserts are off, so callers must test the
// result.
engine::Image* image_of(engine::Button* b) {
  assert(b && "level button not set in the scene");
  engine::Image* img = b ? b->game_object().get_component<engine::Image>() : nullptr;
  assert((!b || img) && "level button has no image");
  return img;
}

}  // namespace

void ui::awake() {
  engine().audio().set_volume(1.0f);
  engine().time().set_time_scale(1.0f);
  // The flag is only read here, never cleared; whoever owns it has to reset it.
  if (isnextclick && *isnextclick) {
    menu_widgets::set_active(mainpanel, false);
    menu_widgets::set_active(levelselection, true);
  }
  engine::PrefStore& prefs = engine().prefs();
  // The count can rise but not fall: with 3 stored and level 5 picked last it becomes 5, while
  // picking level 2 afterwards leaves it at 5.
  if (prefs.get_int(keys::kLevelCount) < prefs.get_int(keys::kLevelNumber))
    prefs.set_int(keys::kLevelCount, prefs.get_int(keys::kLevelNumber));
  // Bounded by the buttons the scene has: a stored count past them unlocks them all, no more.
  for (std::size_t i = 0; i < Levelbtn.size(); ++i) {
    // The count is itself an unlocked index, so 5 opens buttons 0 to 5. Comparing as signed 64-bit
    // makes a negative count stop at once instead of turning into a huge unsigned value.
    if (static_cast<std::int64_t>(i) > prefs.get_int(keys::kLevelCount)) break;
    assert(Levelbtn[i] && "level button not set in the scene");
    // Buttons are only ever switched on here; those past the count keep the state the scene gave
    // them.
    if (Levelbtn[i]) Levelbtn[i]->interactable = true;
  }
  const std::int32_t furthest = prefs.get_int(keys::kLevelCount);
  // The sign is tested before the cast to an unsigned index. With 10 buttons and a count of 12,
  // all ten are unlocked but none is painted.
  if (furthest < 0 || static_cast<std::size_t>(furthest) >= Levelbtn.size()) {
    engine::Log::error("ui: levelCount " + std::to_string(furthest) +
                       " has no level button; none is marked");
    return;
  }
  if (engine::Image* img = image_of(Levelbtn[static_cast<std::size_t>(furthest)]))
    img->color = kGreen;
}

// Launches the level on its own clock: the scene loads 2 s later whatever the ad did.
void ui::select(int num) {
  // Also feeds the next awake(), which counts this level as reached.
  engine().prefs().set_int(keys::kLevelNumber, num);
  play_click();
  start_routine(LoadingScene());
}

engine::Routine ui::LoadingScene() {
  menu_widgets::set_active(lodingpanel, true);
  co_await engine::WaitForSeconds{1.0f};
  game_ads::show_interstitial();
  co_await engine::WaitForSeconds{1.0f};
  // The same scene is loaded for any level; only kLevelNumber tells which one was picked.
  engine().load_scene(scene_ids::kGameplayName);
}

void ui::play() {
  menu_widgets::set_active(mainpanel, false);
  menu_widgets::set_active(levelselection, true);
  play_click();
}

void ui::back() {
  menu_widgets::set_active(mainpanel, true);
  menu_widgets::set_active(levelselection, false);
  play_click();
}

// The links play no click. The application refuses anything but an http or https link.
void ui::privcy() {
  engine().app().open_url(privacy_url);
}
void ui::rateus() {
  engine().app().open_url(store_url);
}
void ui::OpenUrl(std::string url) {
  engine().app().open_url(url);
}

void ui::play_click() {
  assert(click && "legacy menu audio player not set in the scene");
  if (click) click->play();
}

// Reads the colours from the images rather than the stored count, so it reports what is really
// shown. No match gives "[]"; buttons without an image are passed over.
std::string ui::green_levels() const {
  std::string out = "[";
  for (std::size_t i = 0; i < Levelbtn.size(); ++i) {
    const engine::Image* img =
        Levelbtn[i] ? Levelbtn[i]->game_object().get_component<engine::Image>() : nullptr;
    if (!img || img->color != kGreen) continue;
    // A length above 1 means an index already follows the opening bracket, so a separator is due.
    if (out.size() > 1) out += ", ";
    out += std::to_string(i);
  }
  return out + "]";
}

void ui::reflect(engine::Reflector& r) {
  r.field("mainpanel", mainpanel);
  r.field("levelselection", levelselection);
  r.field("lodingpanel", lodingpanel);
  r.field("Levelbtn", Levelbtn);
  r.field("click", click);
  r.field("privacy_url", privacy_url);
  r.field("store_url", store_url);
  engine::FieldAccess clicks;
  clicks.get = [this] { return std::to_string(click ? click->plays() : 0); };
  r.add_field("clicks", std::move(clicks));
  engine::FieldAccess green;
  green.get = [this] { return green_levels(); };
  r.add_field("green_levels", std::move(green));
  r.op("select", [this](int num) { select(num); });
  r.op("play", [this] { play(); });
  r.op("back", [this] { back(); });
  r.op("privcy", [this] { privcy(); });
  r.op("rateus", [this] { rateus(); });
  r.op("OpenUrl", [this](std::string url) { OpenUrl(std::move(url)); });
}
