// The player's screen for the scenario runner: the device's screen as the window shows it (the
// UI model laid out at the screen's size, the simulator's banners in their corners), so a
// scenario can tap where a finger would and ask whether any control lies under a banner.
#include <string>
#include <vector>

#include "adsdk/banner_frame.h"
#include "app/scenario_session.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace app {
namespace {

struct ScreenBanner {
  std::string unit;
  engine::PixelRect rect;
  adsdk::AdPosition position;
};

// Banners the simulator lists as visible but not on screen are left out, so they neither take a
// tap nor cover a control.
std::vector<ScreenBanner> banners_on(const adsdk::Simulator& sdk) {
  std::vector<ScreenBanner> out;
  for (const adsdk::BannerRecord& b : sdk.visible_banners()) {
    if (!b.on_screen()) continue;
    const adsdk::ScreenRect f = adsdk::banner_frame(b.size, b.position, sdk.screen());
    out.push_back({b.unit, {f.x, f.y, f.w, f.h}, b.position});
  }
  return out;
}

std::string name_of(const engine::Widget& w) {
  return w.game_object().name() + " (" + std::string(w.class_name()) + ")";
}

}  // namespace

// Taps the centre of the object's control and lets whatever lies on top there take it: a
// full-screen ad first, then a banner, then the button found in the laid-out items. A path that
// names no object is a script error; a tap that lands elsewhere only prints a line, and the
// command still succeeds.
engine::Status ScenarioSession::cmd_tap(const Args& a) {
  if (a.size() < 2) return script_error("`tap` needs an object");
  TG_TRY(ensure_booted("tap"));
  const auto found = object_of(a[1]);
  if (!found) return found.error();
  engine::GameObject* o = *found;
  if (!o) return script_error(a[1] + " is not set");
  adsdk::Simulator& sdk = program().sdk();
  const engine::CanvasView view(sdk.screen().width, sdk.screen().height);
  const std::vector<engine::UiItem> items = engine::collect_ui(engine(), view);
  const engine::UiItem* target = nullptr;
  // The loop runs on after a match, so the last matching item is the one used.
  for (const engine::UiItem& i : items)
    if (&i.widget->game_object() == o && engine::is_control(*i.widget)) target = &i;
  if (!target) {
    std::printf("# tap %s: not on screen\n", a[1].c_str());
    return {};
  }
  // A control at x 100, y 50 that is 40 wide and 20 high is tapped at 120, 60.
  const float x = target->rect.x + target->rect.w / 2, y = target->rect.y + target->rect.h / 2;
  if (sdk.onscreen() != adsdk::Onscreen::kNone) {
    std::printf("# tap %s: a full-screen ad covers it\n", a[1].c_str());
    return {};
  }
  // The banner test must come before the button is looked up, or the tap would go through the
  // banner. The banner gets its click instead.
  for (const ScreenBanner& b : banners_on(sdk))
    if (b.rect.contains(x, y)) {
      std::printf("# tap %s: the banner of %s takes it\n", a[1].c_str(), b.unit.c_str());
      sdk.user_click_banner(b.unit);
      return {};
    }
  engine::Button* reached = engine::button_at(items, x, y);
  if (!reached) {
    std::printf("# tap %s: something over it takes it\n", a[1].c_str());
    return {};
  }
  // Another object's button may lie over the centre; it is still pressed, as a finger would press
  // it.
  if (&reached->game_object() != o)
    std::printf("# tap %s: reaches %s\n", a[1].c_str(), reached->game_object().name().c_str());
  const bool pressed = reached->press();
  // Set only when the named object's own button took the press, not one lying over it.
  press_acted_ = pressed && &reached->game_object() == o;
  if (!pressed) std::printf("# tap %s: ignored (not interactable or disabled)\n", a[1].c_str());
  return {};
}

// Compares each control's whole rectangle, not just its centre, with each banner, and reports only
// the first overlap. That goes through fail, while the returned status stays good, so it is not a
// script error.
engine::Status ScenarioSession::expect_uncovered() {
  TG_TRY(ensure_booted("expect covered"));
  const adsdk::Simulator& sdk = program().sdk();
  const engine::CanvasView view(sdk.screen().width, sdk.screen().height);
  const std::vector<ScreenBanner> banners = banners_on(sdk);
  for (const engine::UiItem& i : engine::collect_ui(engine(), view)) {
    if (!engine::is_control(*i.widget)) continue;
    for (const ScreenBanner& b : banners)
      if (i.rect.overlaps(b.rect)) {
        fail("no control under a banner", name_of(*i.widget) + " under the banner of " + b.unit +
                                              " at " + std::string(adsdk::to_string(b.position)));
        return {};
      }
  }
  return {};
}

}  // namespace app
