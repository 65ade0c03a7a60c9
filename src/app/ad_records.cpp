/*
 * Joins the simulator's requests with the tier lines the ad layer logs. A log sink files each tier
 * line under the number the next request will get, and an engine step hook notes scene changes.
 * snapshot() then merges the tags and scenes with the simulator's own requests and events. The
 * tags sit behind the sink's mutex, and the link rests on each tier line coming just before its
 * request.
 */
#include "app/ad_records.h"

#include <map>
#include <mutex>
#include <thread>

#include "app/program.h"
#include "engine/log.h"

namespace app {
namespace {

constexpr std::string_view kLayerPrefix = "GG >> Admob:";

// "GG >> Admob:iad:LoadRequest_H_Ecpm" -> ("iad", 'H'). The ad layer writes this line right
// before it hands the request to the SDK, on the main thread, so the next request the simulator
// records is the one the line names.
bool parse_request_line(std::string_view text, std::string& layer, char& tier) {
  if (!text.starts_with(kLayerPrefix)) return false;
  text.remove_prefix(kLayerPrefix.size());
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view step = text.substr(colon + 1);
  constexpr std::string_view kRequest = "LoadRequest_";
  if (!step.starts_with(kRequest) || step.size() < kRequest.size() + 1) return false;
  const char t = step[kRequest.size()];
  if (t != 'H' && t != 'M' && t != 'L') return false;
  layer = std::string(text.substr(0, colon));
  tier = t;
  return true;
}

// A layer format code whose requests the SDK sees as this format.
bool layer_matches(std::string_view layer, adsdk::AdFormat format) {
  using F = adsdk::AdFormat;
  // Video slot requests reach the SDK as interstitials, so both codes map to one format.
  if (layer == "iad" || layer == "vad") return format == F::kInterstitial;
  if (layer == "rad") return format == F::kRewarded;
  if (layer == "riad") return format == F::kRewardedInterstitial;
  if (layer == "aoad") return format == F::kAppOpen;
  // Any code not listed above counts as a banner.
  return format == F::kBanner;
}

}  // namespace

class AdRecorder::Sink : public engine::LogSink {
 public:
  explicit Sink(adsdk::Simulator& sdk) : sdk_(sdk), main_(std::this_thread::get_id()) {}

  void write(const engine::LogLine& line) override {
    // The next-request rule holds only on the thread that built the sink, so lines from other
    // threads are dropped.
    if (std::this_thread::get_id() != main_) return;
    std::string layer;
    char tier = 0;
    if (!parse_request_line(line.text, layer, tier)) return;
    std::lock_guard lock(mu_);
    // With 4 requests recorded, the tag goes under 5. A second tier line before that request
    // replaces the first.
    tags_[sdk_.requests().size() + 1] = {std::move(layer), tier};
  }

  std::map<std::uint64_t, std::pair<std::string, char>> tags() const {
    std::lock_guard lock(mu_);
    return tags_;
  }
  char tier_of(std::uint64_t seq) const {
    std::lock_guard lock(mu_);
    auto it = tags_.find(seq);
    return it == tags_.end() ? 0 : it->second.second;
  }

 private:
  adsdk::Simulator& sdk_;
  std::thread::id main_;
  mutable std::mutex mu_;
  std::map<std::uint64_t, std::pair<std::string, char>> tags_;
};

AdRecorder::AdRecorder(Program& program)
    : program_(program), sink_(std::make_shared<Sink>(program.sdk())) {
  sink_id_ = engine::Log::add_sink(sink_);
  program_.engine().add_step_hook([this] {
    engine::Engine& e = program_.engine();
    // Only a change of index or name adds an entry, not every step.
    if (!scenes_.empty() && scenes_.back().index == e.active_scene_index() &&
        scenes_.back().name == e.active_scene_name())
      return;
    if (e.active_scene_index() < 0) return;
    scenes_.push_back({engine::ticks_to_seconds(e.time().real_now()), e.active_scene_index(),
                       e.active_scene_name()});
  });
}

AdRecorder::~AdRecorder() {
  engine::Log::remove_sink(sink_id_);
}

char AdRecorder::tier_of(std::uint64_t seq) const {
  return sink_->tier_of(seq);
}

AdRecords AdRecorder::snapshot() const {
  AdRecords out;
  const auto tags = sink_->tags();
  for (const adsdk::LoadRequest& r : program_.sdk().requests()) {
    RecordedRequest rr{r, {}, 0};
    // A tag whose format does not fit is ignored: "rad" filed under a banner request leaves the
    // layer empty and the tier 0.
    if (auto it = tags.find(r.seq); it != tags.end() && layer_matches(it->second.first, r.format)) {
      rr.layer = it->second.first;
      rr.tier = it->second.second;
    }
    out.requests.push_back(std::move(rr));
  }
  out.events = program_.sdk().events();
  out.scenes = scenes_;
  out.end_seconds = engine::ticks_to_seconds(program_.engine().time().real_now());
  return out;
}

}  // namespace app
