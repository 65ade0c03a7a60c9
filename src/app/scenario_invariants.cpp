// `expect invariants`: what must hold after any sequence of player, network and ad-network
// events. The chaos runs check it after every step.
#include "app/scenario_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "ads/mediation_handler.h"
#include "ads/preference_manager.h"
#include "app/object_path.h"
#include "app/store_readback.h"
#include "engine/component.h"
#include "engine/reflect.h"
#include "state/keys.h"

namespace app {
namespace {

// Every key the game may hold: its own, the ads-off flag the player (or a purchase) sets, and
// the one key the ad layer writes.
bool allowed_key(const std::string& k) {
  static const std::set<std::string, std::less<>> kKeys = {
      std::string(keys::kFirst),          std::string(keys::kSound),
      std::string(keys::kControl),        std::string(keys::kCar),
      std::string(keys::kTotalCoins),     std::string(keys::kLevelNumber),
      std::string(keys::kLevel),          std::string(keys::kMissionCheck),
      std::string(keys::kLevelCount),     std::string(keys::kFace),
      std::string(keys::kPlayerName),     std::string(keys::kDriveSide),
      std::string(keys::kCanShowAppOpen), std::string(PreferenceManager::RemoveAds)};
  if (kKeys.count(k)) return true;
  for (int t = 1; t <= 8; ++t)
    if (k == keys::truck_owned(t)) return true;
  return false;
}

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The rules the ledger keeps, written here on their own rather than borrowed from the game's
// code, so that a fault there cannot hide itself: a finish pays 100 coins per level (the level
// index from 0, plus one), and the balance stays within the 32-bit range it is saved in.
std::int32_t paid_for_finish(std::int32_t coins, std::int32_t level_index) {
  return clamp32(std::int64_t{coins} + 100 * (std::int64_t{level_index} + 1));
}

std::optional<std::string> field_text(engine::Component& c, std::string_view name) {
  Members m;
  c.reflect(m);
  auto it = m.fields.find(name);
  if (it == m.fields.end() || !it->second.get) return std::nullopt;
  return it->second.get();
}

std::optional<std::int64_t> truck_price(engine::Engine& e, int truck) {
  engine::Component* menu = find_component(e, "MianMenu");
  if (!menu) return std::nullopt;
  const auto text = field_text(*menu, "Vehicle" + std::to_string(truck + 1) + "_Price");
  return text ? engine::reflect_detail::parse_int(*text) : std::nullopt;
}

std::string words(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

bool own_full_screen(adsdk::Onscreen o) {
  return o == adsdk::Onscreen::kInterstitial || o == adsdk::Onscreen::kRewarded ||
         o == adsdk::Onscreen::kRewardedInterstitial;
}

// A waterfall cycle asks each tier of a format once; the tiers may share one unit (the public
// test units do). Every cycle starts with something the player did or saw (a show, a close, a
// level, a return to the app), so a unit asked for more than this a minute is a waterfall that
// starts over on its own.
constexpr int kTiers = 3;
constexpr int kMaxWaterfallCyclesPerMinute = 6;
constexpr double kMinute = 60;

std::string seconds_text(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "t=%.3f", t);
  return buf;
}

// At most one request of a unit out at a time, and at most so many cycles a minute. The one case
// the game's rules allow a second request while one is out: an impression, a close or a failed
// show of the format's full-screen ad sets its loading status back to NotLoaded whatever request
// is out, so the next load call sends another.
void check_requests(const adsdk::Simulator& sdk, std::vector<InvariantFailure>& out) {
  // When each request's answer reached the game (the first, for an answer given twice), and when
  // a shown ad of each full-screen format reset its status.
  std::map<std::uint64_t, double> answered;
  std::map<adsdk::AdFormat, std::vector<double>> status_resets;
  for (const adsdk::AdEvent& e : sdk.events()) {
    if (e.kind == adsdk::AdEventKind::kResult) answered.emplace(e.request, e.real_time);
    if (e.format != adsdk::AdFormat::kBanner &&
        (e.kind == adsdk::AdEventKind::kImpression || e.kind == adsdk::AdEventKind::kClose ||
         e.kind == adsdk::AdEventKind::kShowFailed))
      status_resets[e.format].push_back(e.real_time);
  }
  // The SDK posts a user's action on the ad to the next frame: a reset it noted up to a frame
  // before a request may reach the game after it.
  constexpr double kFrame = 1.0 / 60 + 1e-6;
  auto reset_between = [&](adsdk::AdFormat f, double from, double to) {
    for (double t : status_resets[f])
      if (t >= from - kFrame && t <= to) return true;
    return false;
  };
  // A unit is an ad unit of one format; for banners, one banner view of it.
  std::map<std::tuple<adsdk::AdFormat, std::string, std::uint64_t>,
           std::vector<const adsdk::LoadRequest*>>
      units;
  for (const adsdk::LoadRequest& r : sdk.requests())
    units[{r.format, r.unit, r.banner}].push_back(&r);
  for (const auto& [key, rs] : units) {
    const auto& [format, unit, banner] = key;
    const std::string name = std::string(adsdk::to_string(format)) + " unit " + unit +
                             (banner ? " (banner view " + std::to_string(banner) + ")" : "");
    for (std::size_t i = 1; i < rs.size(); ++i) {
      const adsdk::LoadRequest& prev = *rs[i - 1];
      double back = std::numeric_limits<double>::infinity();
      if (auto it = answered.find(prev.seq); it != answered.end()) {
        back = it->second;
      } else if (prev.format == adsdk::AdFormat::kBanner &&
                 prev.outcome == adsdk::LoadOutcome::kEmpty) {
        back = prev.real_time + prev.latency;  // a banner's empty answer is silence
      }
      if (rs[i]->real_time < back && !reset_between(format, prev.real_time, rs[i]->real_time)) {
        out.push_back({"at most one request in flight for the " + name,
                       "request " + std::to_string(rs[i]->seq) + " at " +
                           seconds_text(rs[i]->real_time) + " while request " +
                           std::to_string(prev.seq) + " was out"});
        break;
      }
    }
    const std::size_t cap = kTiers * kMaxWaterfallCyclesPerMinute;
    for (std::size_t i = 0, first = 0; i < rs.size(); ++i) {
      while (rs[i]->real_time - rs[first]->real_time >= kMinute) ++first;
      if (i - first + 1 > cap) {
        out.push_back(
            {"at most " + std::to_string(kMaxWaterfallCyclesPerMinute) + " waterfall cycles (" +
                 std::to_string(cap) + " requests) a minute for the " + name,
             std::to_string(i - first + 1) + " requests from " +
                 seconds_text(rs[first]->real_time) + " to " + seconds_text(rs[i]->real_time)});
        break;
      }
    }
  }
}

std::string value_text(const engine::PrefValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v))
    return "float " + engine::reflect_detail::float_text(*f);
  return "string \"" + std::get<std::string>(v) + "\"";
}

void check_store_file(engine::PrefStore& store, const std::string& path,
                      std::vector<InvariantFailure>& out) {
  if (const engine::Status& saved = store.save_status(); !saved.ok())
    out.push_back({"every write saved to " + path, saved.message()});
  const auto on_disk = read_store_file(path);
  if (!on_disk) {
    out.push_back({"the store file readable by a second reader", on_disk.message()});
    return;
  }
  std::map<std::string, engine::PrefValue> file;
  for (const engine::PrefEntry& e : *on_disk) file.emplace(e.key, e.value);
  for (const engine::PrefEntry& e : store.entries()) {
    auto it = file.find(e.key);
    if (it == file.end()) {
      out.push_back({e.key + " = " + value_text(e.value) + " in " + path, "absent"});
    } else if (!same_pref_value(it->second, e.value)) {
      out.push_back({e.key + " = " + value_text(e.value) + " in " + path, value_text(it->second)});
    }
    if (it != file.end()) file.erase(it);
  }
  for (const auto& [key, value] : file)
    out.push_back(
        {"only the keys the game's store reports in " + path, key + " = " + value_text(value)});
}

}  // namespace

CoinStep coin_step_of(const std::vector<std::string>& a) {
  CoinStep s;
  if (a.empty()) return s;
  // A garage buy button BuyK charges for truck K-1, as the garage binds them.
  if (a[0] == "press" && a.size() >= 2 && a[1].rfind("MianMenu.Buy", 0) == 0) {
    const auto k = engine::reflect_detail::parse_int(a[1].substr(12, a[1].find('[') - 12));
    if (k && *k >= 2 && *k <= keys::kTruckCount) s.purchase_truck = static_cast<int>(*k - 1);
  }
  if (a[0] == "call" && a.size() >= 3) {
    const auto n = engine::reflect_detail::parse_int(a[2]);
    if (a[1] == "MianMenu.Buy_Car" && n && *n >= 0 && *n < keys::kTruckCount)
      s.purchase_truck = static_cast<int>(*n);
    if (a[1] == "MianMenu.UpdtaeCoinsTex" && n) s.grant = *n;
  }
  if (a[0] == "pref" && a.size() >= 3)
    s.writes_progress = a[2] == keys::kTotalCoins || a[2] == keys::kMissionCheck;
  return s;
}

InvariantWatch::Snapshot InvariantWatch::snapshot(Program& p) const {
  Snapshot s;
  engine::Engine& e = p.engine();
  engine::PrefStore& prefs = e.prefs();
  s.coins = prefs.get_int(keys::kTotalCoins);
  s.mission = prefs.get_int(keys::kMissionCheck);
  s.level = prefs.get_int(keys::kLevelNumber);
  if (engine::Component* c = find_component(e, "Level_complete");
      c && c->game_object().active_in_hierarchy()) {
    s.finish = c;
    s.finish_armed = field_text(*c, "Flag") == "true";
    s.finish_pays = field_text(*c, "p") == "true";
  }
  s.onscreen = p.sdk().onscreen();
  s.paused = e.paused();
  return s;
}

void InvariantWatch::breach(std::string expected, std::string got) {
  breaches_.push_back({std::move(expected), std::move(got)});
}

void InvariantWatch::before(Program& p, CoinStep step) {
  before_ = snapshot(p);
  step_ = step;
  if (!ledger_started_) {
    ledger_started_ = true;
    ledger_coins_ = before_.coins;
  }
}

void InvariantWatch::after(Program& p, const std::vector<std::string>& args, bool acted) {
  const Snapshot now = snapshot(p);
  const std::string cmd = "`" + words(args) + "`";

  // The finish fired in this command: the component that waited for the truck no longer does.
  const bool finished = before_.finish && before_.finish == now.finish && before_.finish_armed &&
                        !now.finish_armed && before_.finish_pays;

  // The coin ledger: the balance is what the payouts and grants minus the purchases made of it.
  std::int64_t ledger = ledger_coins_;
  if (finished) ledger = paid_for_finish(clamp32(ledger), before_.level);
  if (step_.grant && (acted || args[0] == "call")) ledger = clamp32(ledger + *step_.grant);
  if (step_.purchase_truck >= 1 && (acted || args[0] == "call")) {
    const auto price = truck_price(p.engine(), step_.purchase_truck);
    if (price && before_.coins >= *price) ledger = clamp32(ledger - *price);
  }
  if (step_.writes_progress) {
    ledger = now.coins;
  } else if (now.coins != ledger) {
    breach("TotalCoins " + std::to_string(ledger) + " after " + cmd +
               " (the ledger: payouts and grants minus purchases)",
           std::to_string(now.coins));
  }
  ledger_coins_ = now.coins;

  if (!step_.writes_progress) {
    if (now.coins < before_.coins && step_.purchase_truck < 0)
      breach("TotalCoins never lower across " + cmd + ", which buys nothing",
             std::to_string(before_.coins) + " then " + std::to_string(now.coins));
    if (now.mission < before_.mission)
      breach("MissionCheck never lower across " + cmd,
             std::to_string(before_.mission) + " then " + std::to_string(now.mission));
    // Only a finish moves the furthest unlocked level, and the finish of the furthest level
    // unlocks the next one.
    std::int32_t mission = before_.mission;
    if (finished && before_.mission == before_.level)
      mission = clamp32(std::int64_t{before_.level} + 1);
    if (now.mission != mission && now.mission >= before_.mission)
      breach("MissionCheck " + std::to_string(mission) + " after " + cmd +
                 (finished ? " (the finish of level index " + std::to_string(before_.level) + ")"
                           : ""),
             std::to_string(now.mission));
  }

  // A refused show: the SDK would not open it, another ad (or the consent form) being on screen
  // or the ad spent. The game's rules make the attempt regardless in three cases only, where the
  // screen may be taken: a show the caller asks for through a public show operation (`call`),
  // the app-open ad of a return to the foreground (`app resume`), and the shows that run on the
  // game's own clock (the boot's app-open, the launch's and the finish's interstitials, the
  // level-pause break) while frames go on under an ad that does not pause the app (the consent
  // form, any ad with the pausing off, or one the user came back to). A spent or destroyed ad is
  // never shown again by any of them.
  const auto& events = p.sdk().events();
  for (std::size_t i = events_seen_; i < events.size(); ++i) {
    const adsdk::AdEvent& ev = events[i];
    if (ev.kind != adsdk::AdEventKind::kShowFailed || ev.reason == adsdk::kShowFailed.message)
      continue;
    const bool screen_taken = ev.reason == adsdk::kAnotherAdShowing.message;
    const bool frames_ran = (args[0] == "wait" || args[0] == "frames") && !before_.paused;
    const bool required =
        screen_taken &&
        (args[0] == "call" || (args[0] == "app" && args.size() >= 2 && args[1] == "resume") ||
         frames_ran);
    if (!required)
      breach("no refused full-screen show but the attempts the game's rules make",
             std::string(adsdk::to_string(ev.format)) + " refused (" + ev.reason + ") on " + cmd +
                 " with " + std::string(adsdk::to_string(before_.onscreen)) + " on screen");
  }
  events_seen_ = events.size();

  // The return from the game's own full-screen ad is not an app-open moment: the close (with
  // the resume it brings) puts no app-open ad on screen. The game marks its show once, so a
  // return of the user's own while the ad was up uses the mark, and the close may then bring one.
  if (own_full_screen(now.onscreen) && now.onscreen != before_.onscreen) user_came_back_ = false;
  if (own_full_screen(before_.onscreen) && before_.paused && !now.paused && args[0] == "app")
    user_came_back_ = true;
  const bool own_ad_closed = args[0] == "ad" && args.size() >= 2 && args[1] == "close" &&
                             own_full_screen(before_.onscreen);
  if (own_ad_closed && !user_came_back_ && now.onscreen == adsdk::Onscreen::kAppOpen)
    breach("no app-open ad on the return from the game's own full-screen ad",
           "an app-open ad on screen after " + cmd + " closed the " +
               std::string(adsdk::to_string(before_.onscreen)));
}

std::vector<InvariantFailure> InvariantWatch::check(Program& p,
                                                    const std::vector<engine::LogLine>& log,
                                                    const std::string& store_path) {
  std::vector<InvariantFailure> out = std::move(breaches_);
  breaches_.clear();
  auto fail = [&](std::string expected, std::string got) {
    out.push_back({std::move(expected), std::move(got)});
  };

  // Statuses only ever hold their four values.
  for (AdLoadingStatus s :
       {MediationHandler::iAdStatus, MediationHandler::smallBannerStatus,
        MediationHandler::smallAdaptiveBannerStatus, MediationHandler::smallSmartBannerStatus,
        MediationHandler::mediumBannerStatus, MediationHandler::vAdStatus,
        MediationHandler::rAdStatus, MediationHandler::riAdStatus, MediationHandler::aoAdStatus}) {
    const int v = static_cast<int>(s);
    if (v < 0 || v > 3) fail("statuses within NotLoaded..NoInventory", std::to_string(v));
  }

  const adsdk::Simulator& sdk = p.sdk();
  // At most one reward callback per rewarded show the user earned a reward on: a show pays once,
  // however often the SDK reports the reward.
  std::set<std::uint64_t> rewarded_ads;
  for (const adsdk::AdEvent& e : sdk.events())
    if (e.kind == adsdk::AdEventKind::kReward) rewarded_ads.insert(e.request);
  long callbacks = 0;
  for (const auto& l : log) callbacks += l.text == "scenario: reward";
  if (callbacks > static_cast<long>(rewarded_ads.size()))
    fail("at most " + std::to_string(rewarded_ads.size()) +
             " reward callbacks (one per rewarded show)",
         std::to_string(callbacks));

  // The ad units: a request goes out only when the previous one of its unit has come back, and
  // no unit is asked more than a few waterfall cycles a minute.
  check_requests(sdk, out);

  // The ad layer writes no saved-state key but "canShowAppOpen".
  engine::Engine& e = p.engine();
  for (const auto& entry : e.prefs().entries())
    if (!allowed_key(entry.key))
      fail("only the game's own saved-state keys", "\"" + entry.key + "\"");
  // On a store file every write is in the file after each step: a second reader finds just what
  // the game's store reports, and the store reports it all saved.
  if (!store_path.empty()) check_store_file(e.prefs(), store_path, out);
  // Nothing runs with a time scale outside what the game sets.
  const float ts = e.time().time_scale();
  if (!(ts >= 0.0f && ts <= 1.0f)) fail("time scale within 0..1", std::to_string(ts));
  return out;
}

}  // namespace app
