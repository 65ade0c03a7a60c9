// One what-if session: the real program headless, the demo's autopilot playing level after
// level for the session's minutes, every load request answered at random at its tier's fill rate.
#include <cmath>
#include <memory>
#include <set>

#include "ads/admob_ads_manager.h"
#include "app/ad_records.h"
#include "app/demo_player.h"
#include "app/program.h"
#include "app/waterfall.h"
#include "state/keys.h"

namespace app {
namespace {

// SplitMix64: small, fast and the same everywhere, so a seed means the same draws on any machine.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

std::uint64_t session_seed(std::uint64_t seed, int index) {
  Draws d(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
  return d.next();
}

int tier_index(char tier) {
  if (tier == 'H') return 0;
  if (tier == 'M') return 1;
  return 2;  // Low, and what the tiered layer did not ask for
}

}  // namespace

engine::Expected<WaterfallSession> play_waterfall_session(const WaterfallOptions& o, int index,
                                                          bool one_id) {
  ProgramOptions po;
  po.config_path = o.config_path;
  po.simulated_utc = true;
  po.record_ads = true;
  auto created = Program::create(po);
  if (!created) return created.error();
  std::unique_ptr<Program> program = std::move(created).value();
  engine::Engine& e = program->engine();
  if (one_id) {
    e.set_component_configurer([](engine::Component& c) {
      if (auto* m = dynamic_cast<AdmobAdsManager*>(&c)) {
        m->OneIds_Setting = true;
        m->OneIdsBanner_Setting = true;
        m->OneIds_Interstitial_Setting = true;
      }
    });
  }
  adsdk::Simulator& sdk = program->sdk();
  // A seed names one table: completions that land at whatever frame a thread finishes would make
  // two runs of the same seed differ.
  if (sdk.thread_mode() == adsdk::ThreadMode::kFree)
    sdk.set_thread_mode(adsdk::ThreadMode::kWorker);
  const AdRecorder& recorder = *program->ad_recorder();
  const double setting_latency = sdk.latency();
  Draws draws(session_seed(o.seed, index));
  sdk.set_request_planner([&](adsdk::AdFormat, const std::string&) {
    // The request about to be recorded is the next one; its tier is on the ad layer's line.
    const char tier = recorder.tier_of(sdk.requests().size() + 1);
    const double fill = draws.unit();
    const double wait = draws.unit();
    adsdk::Simulator::RequestPlan plan;
    plan.letter = fill < o.fill[static_cast<std::size_t>(tier_index(tier))]
                      ? adsdk::FillLetter::kFill
                      : adsdk::FillLetter::kNoFill;
    plan.latency_seconds = o.latency
                               ? o.latency->first + (o.latency->second - o.latency->first) * wait
                               : setting_latency;
    return plan;
  });
  program->boot();

  DemoOptions d;
  d.program = po;
  auto player = std::make_unique<DemoPlayer>(*program, d, nullptr);
  WaterfallSession out;
  std::set<std::uint64_t> seen_banners;
  const long frames = std::lround(o.minutes * 60.0 * 60.0);
  for (long f = 0; f < frames; ++f) {
    if (e.app().quit_requested()) {
      out.stopped = true;
      out.why = "the program quit";
      break;
    }
    e.step(engine::kFrameTicks);
    // A banner on screen is seen once per view, as the window reports it.
    for (const adsdk::BannerRecord& b : sdk.visible_banners())
      if (seen_banners.insert(b.id).second) sdk.banner_impression(b.id);
    if (player->act()) continue;
    const auto& levels = player->levels();
    if (!levels.empty() && levels.back().result.starts_with("stopped")) {
      out.stopped = true;
      out.why = levels.back().result;
      break;
    }
    // Back in the menu: the player goes on from the first level not won, or from the start.
    const int unlocked = e.prefs().get_int(keys::kMissionCheck);
    d.first_level = unlocked >= 15 ? 1 : unlocked + 1;
    player = std::make_unique<DemoPlayer>(*program, d, nullptr);
  }

  const AdRecords rec = recorder.snapshot();
  auto key = [&](std::uint64_t seq) -> std::pair<std::string, char> {
    if (const RecordedRequest* r = rec.request(seq); r && !r->layer.empty())
      return {r->layer, r->tier};
    return {"", '-'};
  };
  for (const RecordedRequest& r : rec.requests) ++out.rows[key(r.request.seq)].requests;
  std::set<std::uint64_t> answered;
  for (const adsdk::AdEvent& ev : rec.events) {
    if (ev.kind == adsdk::AdEventKind::kResult && ev.filled && answered.insert(ev.request).second)
      ++out.rows[key(ev.request)].fills;
    if (ev.kind == adsdk::AdEventKind::kImpression) ++out.rows[key(ev.request)].impressions;
  }
  return out;
}

}  // namespace app
