// `until scene INDEX|NAME SECONDS [closeads]`, `until onscreen KIND SECONDS [closeads]`: frames
// of 1/60 s until the active scene (or what the full-screen layer holds) is the one named, at most
// SECONDS of them; a failed expectation when it did not come. With `closeads`, a full-screen ad
// that stays a second on screen meanwhile is closed, as a player on the way there would close it
// (the app-open ad of the start, for one).
#include <cmath>
#include <cstdio>
#include <functional>

#include "adsdk/ad_format.h"
#include "app/scenario_session.h"
#include "engine/reflect.h"

namespace app {

engine::Status ScenarioSession::cmd_until(const Args& a) {
  static const char* const kUsage =
      "`until scene INDEX|NAME SECONDS [closeads]` or `until onscreen KIND SECONDS [closeads]`";
  if (a.size() < 4 || a.size() > 5 || (a[1] != "scene" && a[1] != "onscreen") ||
      (a.size() == 5 && a[4] != "closeads"))
    return script_error(kUsage);
  const auto seconds = parse_number(a[3], kWaitSeconds);
  if (!seconds) return seconds.error();
  TG_TRY(ensure_booted("until"));
  engine::Engine& e = engine();
  adsdk::Simulator& sdk = program().sdk();
  std::function<bool()> came;
  std::function<std::string()> got;
  if (a[1] == "scene") {
    const auto index = engine::reflect_detail::parse_int(a[2]);
    came = [&e, index, &name = a[2]] {
      return index ? *index == e.active_scene_index() : name == e.active_scene_name();
    };
    got = [&e] {
      return std::to_string(e.active_scene_index()) + " \"" + e.active_scene_name() + "\"";
    };
  } else {
    const auto want = adsdk::parse_onscreen(a[2]);
    if (!want) return script_error("unknown on-screen kind '" + a[2] + "'");
    came = [&sdk, want] { return sdk.onscreen() == *want; };
    got = [&sdk] { return std::string(adsdk::to_string(sdk.onscreen())); };
  }
  const bool close_ads = a.size() == 5;
  const long frames = std::lround(*seconds * 60.0);
  int ad_frames = 0;
  for (long i = 0; i < frames && !came(); ++i) {
    feed_driver();
    e.step(engine::kFrameTicks);
    if (e.app().quit_requested()) {
      std::printf("# the program quit\n");
      break;
    }
    ad_frames = sdk.onscreen_ad().has_value() ? ad_frames + 1 : 0;
    if (close_ads && ad_frames >= 60) sdk.user_close();
  }
  if (!came())
    fail((a[1] == "scene" ? "scene " : "on screen ") + a[2] + " within " + a[3] + " s", got());
  return {};
}

}  // namespace app
