#include "app/chaos.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "app/scenario_session.h"

namespace app {
namespace {

// The ad units the tiered manager and the direct controller use with the shipped settings.
const char* const kUnits[] = {
    "*",
    "ca-app-pub-3940256099942544/1033173712",  // interstitial
    "ca-app-pub-3940256099942544/6300978111",  // banners
    "ca-app-pub-3940256099942544/9257395921",  // app-open
    "ca-app-pub-3940256099942544/5224354917",  // rewarded
    "ca-app-pub-3940256099942544/5354046379",  // rewarded interstitial
};
const char* const kPatterns[] = {"F", "N", "FN", "NF", "NNF", "NNN", "FFN", "E", "D", "NFE", "DF"};

class Chaos {
 public:
  Chaos(unsigned seed, const ChaosOptions& o) : rng_(seed), options_(o) {}

  // Returns the transcript; `failed` tells whether an invariant broke or a command errored.
  std::vector<std::string> run(bool& failed) {
    RunnerOptions ro;
    ro.config_path = options_.config_path;
    ro.echo_log = options_.verbose;
    ScenarioSession session("chaos", ro);
    session_ = &session;
    preamble();
    for (int i = 0; i < options_.steps && !failed_; ++i) {
      step();
      emit("expect invariants");
    }
    failed = failed_ || session.failures() > 0;
    session_ = nullptr;
    return transcript_;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void emit(const std::string& line) {
    transcript_.push_back(line);
    if (auto err = session_->run_line(line, static_cast<int>(transcript_.size()))) {
      transcript_.push_back("# script error: " + *err);
      failed_ = true;
    }
  }

  void preamble() {
    static const char* const kModes[] = {"main", "worker", "free"};
    const std::string mode = options_.thread_mode.empty() ? kModes[pick(3)] : options_.thread_mode;
    if (mode != "main") emit("sdk thread " + mode);
    if (chance(0.4)) emit("sdk latency " + std::to_string(pick(4) * 0.25));
    for (const char* unit : kUnits)
      if (chance(0.6)) emit(std::string("sdk fill ") + unit + " " + kPatterns[pick(std::size(kPatterns))]);
    if (chance(0.2)) emit("consent required");
    if (chance(0.2)) emit("sdk pauseapp off");
    if (chance(0.2)) emit("sdk closeorder resume-first");
    if (chance(0.1)) emit("pref int RemoveAds " + std::to_string(pick(3)));
    if (chance(0.15)) emit("net offline");
    emit("boot");
    emit("wait " + std::to_string(1 + pick(9)));
  }

  void step() {
    Program* p = session_->program_if_any();
    const bool ad_up = p && p->sdk().onscreen() != adsdk::Onscreen::kNone;
    const int roll = pick(100);
    if (ad_up && roll < 45) {
      const bool consent = p->sdk().onscreen() == adsdk::Onscreen::kConsent;
      if (consent) return emit(chance(0.5) ? "consent dismiss" : "consent accept");
      static const char* const kAd[] = {"ad close", "ad impression", "ad click", "ad reward", "ad close"};
      return emit(kAd[pick(std::size(kAd))]);
    }
    if (roll < 60) {
      const auto buttons = session_->pressable_buttons();
      if (!buttons.empty()) return emit("press " + buttons[pick(static_cast<int>(buttons.size()))]);
    }
    if (roll < 72) return emit("wait " + std::to_string(0.05 + pick(40) * 0.1));
    if (roll < 79) {
      const char* cls = roll < 76 ? "Level_complete" : "cargodropin";
      engine::Component* c = p ? find_component(p->engine(), cls) : nullptr;
      if (c && c->game_object().active_in_hierarchy())
        return emit(roll < 76 ? "contact enter Level_complete comp" : "contact exit cargodropin drop");
      return emit("wait 0.5");
    }
    if (roll < 83) return emit(chance(0.5) ? "app pause" : "app resume");
    if (roll < 86) {
      static const char* const kNet[] = {"net offline", "net carrier", "net lan"};
      return emit(kNet[pick(3)]);
    }
    if (roll < 88) return emit("sdk showfail on");
    if (roll < 92) {
      static const char* const kCalls[] = {
          "call AdmobAdsManager.ShowRewardedVideo", "call AdmobAdsManager.showRewardedVideoAd",
          "call AdmobAdsManager.ShowBothRewardedVideoAd", "call AdmobAdsManager.ShowRewardedInterstitialAd",
          "call AdmobAdsManager.LevelPause", "call AdmobAdsManager.ShowTopAdaptiveBanner"};
      return emit(kCalls[pick(std::size(kCalls))]);
    }
    if (roll < 95) return emit(std::string("sdk fill ") + kUnits[pick(std::size(kUnits))] + " " +
                               kPatterns[pick(std::size(kPatterns))]);
    if (roll < 97) return emit("sdk refreshfail ca-app-pub-3940256099942544/6300978111");
    emit("wait " + std::to_string(1 + pick(20)));
  }

  std::mt19937 rng_;
  const ChaosOptions& options_;
  ScenarioSession* session_ = nullptr;
  std::vector<std::string> transcript_;
  bool failed_ = false;
};

engine::Status write_replay(const std::string& path, unsigned seed,
                            const std::vector<std::string>& transcript) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "# Replays chaos seed " << seed << "\n";
  for (const auto& l : transcript) out << l << "\n";
  out.close();
  if (!out)
    return engine::make_error(engine::ErrorKind::kIo, "the replay could not be written to " + path);
  return {};
}

}  // namespace

engine::Status check_replay_dir(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    return engine::make_error(engine::ErrorKind::kNotFound, "--out " + dir + " is not a folder");
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return engine::make_error(engine::ErrorKind::kIo,
                              "--out " + dir + " cannot be written: " + std::strerror(errno));
  return {};
}

int run_chaos(const ChaosOptions& options) {
  int failed_seeds = 0;
  for (int i = 0; i < options.seeds; ++i) {
    const unsigned seed = options.first_seed + static_cast<unsigned>(i);
    bool failed = false;
    Chaos chaos(seed, options);
    const auto transcript = chaos.run(failed);
    if (!failed) {
      std::printf("# chaos seed %u: ok (%zu commands)\n", seed, transcript.size());
      continue;
    }
    ++failed_seeds;
    const std::string path = options.out_dir + "/chaos-seed-" + std::to_string(seed) + ".scn";
    if (auto written = write_replay(path, seed, transcript); !written) {
      std::printf("# chaos seed %u: FAILED; %s\n", seed, written.message().c_str());
      continue;
    }
    std::printf("# chaos seed %u: FAILED; replay with: truckgame script %s\n", seed, path.c_str());
  }
  std::printf("%d passed, %d failed\n", options.seeds - failed_seeds, failed_seeds);
  return failed_seeds ? 1 : 0;
}

}  // namespace app
