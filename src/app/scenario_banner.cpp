// `banner impression|click|return UNIT`, `banner paid UNIT MICROS CURRENCY`: the user, or the
// network, on the banners of one ad unit that are on screen.
#include <cstdio>

#include "adsdk/ad_value.h"
#include "app/scenario_session.h"
#include "engine/reflect.h"

namespace app {

engine::Status ScenarioSession::cmd_banner(const Args& a) {
  static const char* const kUsage =
      "`banner impression|click|return UNIT` or `banner paid UNIT MICROS CURRENCY`";
  if (a.size() < 3) return script_error(kUsage);
  TG_TRY(ensure_booted("banner"));
  adsdk::Simulator& sdk = program().sdk();
  const std::string& what = a[1];
  const std::string& unit = a[2];
  int reached = 0;
  if (what == "impression") {
    reached = sdk.banner_impression(unit);
  } else if (what == "click") {
    reached = sdk.user_click_banner(unit);
  } else if (what == "return") {
    reached = sdk.user_close_banner_content(unit);
  } else if (what == "paid" && a.size() >= 5) {
    const auto micros = engine::reflect_detail::parse_int(a[3]);
    if (!micros || *micros < 0) return script_error("bad paid value '" + a[3] + "'");
    reached = sdk.post_banner_paid(unit, adsdk::AdValue{*micros, a[4]});
  } else {
    return script_error(kUsage);
  }
  if (reached == 0)
    std::printf("# banner %s %s: no banner of that unit on screen\n", what.c_str(), unit.c_str());
  // The callbacks were posted; while the app is paused they run at once, as on a phone.
  if (engine().paused()) engine().queue().drain();
  return {};
}

}  // namespace app
