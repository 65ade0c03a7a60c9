/*
 * Tests the program with random scenario commands, one run per seed. run_chaos builds a Chaos
 * object for each seed; its preamble sets up the ad SDK and boots, then each step picks one
 * command, guided by what is on screen, and an invariant check follows. Commands pass through
 * emit, which records each line before running it in the session, so the transcript is the exact
 * script of the run. When a seed fails, that transcript is written out as a replay, which needs
 * neither the random generator nor the seed.
 */
#include "app/chaos.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "ads/admob_id.h"
#include "app/scenario_session.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The ad units the tiered manager asks with the shipped settings: the public test units, one per
// format, shared by its tiers.
const char* const kTestUnits[] = {
    "*",
    test_ad_units::kInterstitial,
    test_ad_units::kBanner,
    test_ad_units::kAppOpen,
    test_ad_units::kRewarded,
    test_ad_units::kRewardedInterstitial,
};
// The production units, used when the test ads are off: one per format and tier, so a unit's
// requests are those of one tier.
const char* const kProductionUnits[] = {
    "*",
    "ca-app-pub-7310512204963840/1100000001",
    "ca-app-pub-7310512204963840/1100000002",
    "ca-app-pub-7310512204963840/1100000003",  // interstitial
    "ca-app-pub-7310512204963840/1200000001",
    "ca-app-pub-7310512204963840/1200000002",
    "ca-app-pub-7310512204963840/1200000003",  // video
    "ca-app-pub-7310512204963840/1300000001",
    "ca-app-pub-7310512204963840/1300000002",
    "ca-app-pub-7310512204963840/1300000003",  // banners
    "ca-app-pub-7310512204963840/1400000001",
    "ca-app-pub-7310512204963840/1400000002",
    "ca-app-pub-7310512204963840/1400000003",  // medium banners
    "ca-app-pub-7310512204963840/1500000001",
    "ca-app-pub-7310512204963840/1500000002",
    "ca-app-pub-7310512204963840/1500000003",  // rewarded
    "ca-app-pub-7310512204963840/1600000001",
    "ca-app-pub-7310512204963840/1600000002",
    "ca-app-pub-7310512204963840/1600000003",  // rewarded interstitial
    "ca-app-pub-7310512204963840/1700000001",
    "ca-app-pub-7310512204963840/1700000002",
    "ca-app-pub-7310512204963840/1700000003",  // app-open
};
// The buttons that end the program at once, by the last step of their path: a session that
// pressed one would check nothing more.
const char* const kQuitButtons[] = {"/Exit", "/Quit"};

// Matches the end of the path, slash included: "Menu/Exit" quits, "Menu/Exit2" and a bare "Exit"
// do not. The size test comes first because the subtraction would wrap around for a shorter path.
bool quits(const std::string& path) {
  for (std::string_view end : kQuitButtons)
    if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
      return true;
  return false;
}

const char* const kPatterns[] = {"F", "N", "FN", "NF", "NNF", "NNN", "FFN", "E", "D", "NFE", "DF"};

// The files a store at `path` may leave beside it.
void remove_store_files(const std::string& path) {
  // The error_code overload makes a missing file no error and keeps remove from throwing. The
  // empty suffix stands for the store itself.
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
    fs::remove(path + suffix, ec);
}

class Chaos {
 public:
  // The options are held by reference and must outlive this object. An empty store path means the
  // run has no store file.
  Chaos(unsigned seed, const ChaosOptions& o, std::string store_path)
      : rng_(seed), options_(o), store_path_(std::move(store_path)) {}

  // Returns the transcript; `failed` tells whether an invariant broke or a command errored. The
  // run stops at the first step after which an invariant failed.
  std::vector<std::string> run(bool& failed) {
    RunnerOptions ro;
    ro.config_path = options_.config_path;
    ro.echo_log = options_.verbose;
    ScenarioSession session("chaos", ro);
    session_ = &session;
    preamble();
    // A failure in the preamble also prevents the first step, since the conditions are tested
    // before it. A program that has asked to quit ends the run without counting as a failure. Each
    // step emits a single command, so a step adds two lines to the transcript, the command and its
    // check.
    for (int i = 0; i < options_.steps && !failed_ && session.failures() == 0 && !quit(); ++i) {
      step();
      emit("expect invariants");
    }
    failed = failed_ || session.failures() > 0;
    // The session lives on this function's stack, so the pointer must not outlast it.
    session_ = nullptr;
    return transcript_;
  }

  bool on_disk() const { return !store_path_.empty(); }

 private:
  // There may be no program yet, which counts as not quitting.
  bool quit() {
    Program* p = session_->program_if_any();
    return p && p->engine().app().quit_requested();
  }
  // Gives 0 to n - 1; n must be at least 1, so callers check for an empty list first.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class T, std::size_t N>
  const T& pick_of(const T (&items)[N]) {
    return items[pick(static_cast<int>(N))];
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // The line is recorded before it runs, so the command that fails is in the transcript too and
  // size() is its line number counted from 1. An error is added as a "#" line and sets failed_,
  // but nothing stops here: the rest of the preamble still runs, and the loop in run() is what
  // ends the run.
  void emit(const std::string& line) {
    transcript_.push_back(line);
    if (engine::Status err = session_->run_line(line, static_cast<int>(transcript_.size())); !err) {
      transcript_.push_back("# script error: " + err.message());
      failed_ = true;
    }
  }

  void fill(const char* unit) { emit(std::string("sdk fill ") + unit + " " + pick_of(kPatterns)); }
  // Depends on production_, which the preamble draws before the first use.
  const char* any_unit() { return production_ ? pick_of(kProductionUnits) : pick_of(kTestUnits); }

  // Everything up to "boot" sets the conditions the program starts under. The order of the random
  // draws matters as well: adding or moving one changes what the same seed does from there on.
  void preamble() {
    if (on_disk()) emit("store file " + quoted(store_path_));
    static const char* const kModes[] = {"main", "worker", "free"};
    // With a given mode pick_of is not evaluated and no number is drawn, so the same seed takes
    // another course than it does with a random mode. The mode "main" needs no command.
    const std::string mode = options_.thread_mode.empty() ? pick_of(kModes) : options_.thread_mode;
    if (mode != "main") emit("sdk thread " + mode);
    production_ = chance(0.5);
    if (production_) emit("set AdmobAdsManager.enableTestAds false");
    // One of 0, 0.25, 0.5 and 0.75.
    if (chance(0.4)) emit("sdk latency " + std::to_string(pick(4) * 0.25));
    // Each unit is drawn on its own. The production list is longer and so has the lower chance:
    // about 7 of its 22 entries get a pattern on average, against about 4 of the 6 test entries.
    // "*" is drawn like the others.
    if (production_) {
      for (const char* unit : kProductionUnits)
        if (chance(0.3)) fill(unit);
    } else {
      for (const char* unit : kTestUnits)
        if (chance(0.6)) fill(unit);
    }
    if (chance(0.2)) emit("consent required");
    if (chance(0.2)) emit("sdk pauseapp off");
    if (chance(0.2)) emit("sdk closeorder resume-first");
    if (chance(0.1)) emit("pref int RemoveAds " + std::to_string(pick(3)));
    if (chance(0.15)) emit("net offline");
    emit("boot");
    emit("wait " + std::to_string(1 + pick(9)));
  }

  // A single roll from 0 to 99 runs down a ladder of thresholds, and a branch that cannot act lets
  // it fall to the next. With nothing on screen, 0 to 61 presses a button; with an ad or form up,
  // 0 to 44 deals with that and 45 to 71 waits. A new case has to take its share from a
  // neighbouring range.
  void step() {
    Program* p = session_->program_if_any();
    const adsdk::Onscreen up = p ? p->sdk().onscreen() : adsdk::Onscreen::kNone;
    const int roll = pick(100);
    if (up != adsdk::Onscreen::kNone && roll < 45) {
      if (up == adsdk::Onscreen::kConsent)
        return emit(chance(0.5) ? "consent dismiss" : "consent accept");
      // A rewarded ad is mostly watched to its reward.
      const bool rewarded =
          up == adsdk::Onscreen::kRewarded || up == adsdk::Onscreen::kRewardedInterstitial;
      static const char* const kAd[] = {"ad close", "ad impression", "ad click", "ad reward",
                                        "ad close"};
      // Together with the one in five from kAd, a rewarded ad gets its reward in 0.4 + 0.6 * 0.2 =
      // 52% of these draws and is closed in 0.6 * 0.4 = 24%. "ad close" is listed twice to double
      // its weight.
      if (rewarded && chance(0.4)) return emit("ad reward");
      return emit(pick_of(kAd));
    }
    // A finger reaches no button under a full-screen ad or the consent form.
    if (roll < 62 && up == adsdk::Onscreen::kNone) {
      // If no button is left after the quitting ones are dropped, the roll is below 72 and the
      // step becomes a short wait.
      std::vector<std::string> presses;
      for (const std::string& path : session_->pressable_buttons())
        if (!quits(path)) presses.push_back("press " + quoted(path));
      if (!presses.empty()) return emit(presses[pick(static_cast<int>(presses.size()))]);
    }
    // Between 0.05 and 3.95, in steps of 0.1.
    if (roll < 72) return emit("wait " + std::to_string(0.05 + pick(40) * 0.1));
    // 72 to 75 tries the level's end and 76 to 78 the cargo drop. The contact is sent when the
    // component exists on an active object; otherwise the step is spent on a wait, so that it
    // still yields one command.
    if (roll < 79) {
      const char* cls = roll < 76 ? "Level_complete" : "cargodropin";
      engine::Component* c = p ? find_component(p->engine(), cls) : nullptr;
      if (c && c->game_object().active_in_hierarchy())
        return emit(roll < 76 ? "contact enter Level_complete comp"
                              : "contact exit cargodropin drop");
      return emit("wait 0.5");
    }
    // Drawn without regard to the current state, so a second pause in a row or a resume without a
    // pause can occur.
    if (roll < 83) return emit(chance(0.5) ? "app pause" : "app resume");
    if (roll < 86) {
      static const char* const kNet[] = {"net offline", "net carrier", "net lan"};
      return emit(pick_of(kNet));
    }
    if (roll < 88) return emit("sdk showfail on");
    // These calls do not look at what is on screen, so a show can be asked for while another ad is
    // up, which a button press here never does.
    if (roll < 92) {
      static const char* const kCalls[] = {"call AdmobAdsManager.ShowRewardedVideo",
                                           "call AdmobAdsManager.showRewardedVideoAd",
                                           "call AdmobAdsManager.ShowBothRewardedVideoAd",
                                           "call AdmobAdsManager.ShowRewardedInterstitialAd",
                                           "call AdmobAdsManager.LevelPause",
                                           "call AdmobAdsManager.ShowTopAdaptiveBanner"};
      return emit(pick_of(kCalls));
    }
    if (roll < 95) return fill(any_unit());
    if (roll < 97) {
      // The unit has to match the set in use, as the two modes ask for different banner units.
      return emit(std::string("sdk refreshfail ") + (production_
                                                         ? "ca-app-pub-7310512204963840/1300000001"
                                                         : test_ad_units::kBanner));
    }
    emit("wait " + std::to_string(1 + pick(20)));
  }

  // Makes one quoted argument of a path that may contain spaces, with a backslash before quotes
  // and backslashes: a"b becomes "a\"b".
  static std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  std::mt19937 rng_;
  const ChaosOptions& options_;
  const std::string store_path_;
  ScenarioSession* session_ = nullptr;
  std::vector<std::string> transcript_;
  bool production_ = false;
  bool failed_ = false;
};

// The stream is closed before it is tested, because buffered text may reach the disk only then and
// a full disk would show up at that point. The heading is a "#" line, so a command stands one line
// lower in the file than in the transcript.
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

// Whether seed `seed` runs on a store file: every seed with `--store file`, none with `memory`,
// every third otherwise.
bool seed_on_disk(const ChaosOptions& o, unsigned seed) {
  if (o.store_kind == "file") return true;
  if (o.store_kind == "memory") return false;
  return seed % 3 == 0;
}

}  // namespace

engine::Status check_replay_dir(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    return engine::make_error(engine::ErrorKind::kNotFound, "--out " + dir + " is not a folder");
  // Creating a file in a folder takes both write and search permission on it, hence the two flags.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return engine::make_error(engine::ErrorKind::kIo,
                              "--out " + dir + " cannot be written: " + std::strerror(errno));
  return {};
}

int run_chaos(const ChaosOptions& options) {
  int failed_seeds = 0, ran = 0;
  // `ran` is raised in the loop header so that the `continue` paths count too. The stop is tested
  // before the next seed, so a failing seed still gets its replay written. With first_seed 5 and
  // 10 seeds, the runs are 5 to 14.
  for (int i = 0; i < options.seeds && !(options.stop_at_failure && failed_seeds); ++i, ++ran) {
    const unsigned seed = options.first_seed + static_cast<unsigned>(i);
    // A seed on disk keeps its store beside its replay, started afresh: the replay starts from
    // the same empty store.
    const std::string stem = options.out_dir + "/chaos-seed-" + std::to_string(seed);
    const std::string store = seed_on_disk(options, seed) ? stem + ".sqlite3" : std::string();
    if (!store.empty()) remove_store_files(store);
    bool failed = false;
    Chaos chaos(seed, options, store);
    const auto transcript = chaos.run(failed);
    if (!failed) {
      // The session ended inside run(), so the store's files can go. After a success nothing is
      // left on disk from this seed.
      if (!store.empty()) remove_store_files(store);
      std::printf("# chaos seed %u: ok (%zu commands%s)\n", seed, transcript.size(),
                  store.empty() ? "" : ", on a store file");
      continue;
    }
    ++failed_seeds;
    if (options.stop_at_failure)
      std::printf("# chaos: seed %u failed, the %d. seed run; no more seeds\n", seed, i + 1);
    if (!store.empty()) remove_store_files(store);
    const std::string path = stem + ".scn";
    // If the replay cannot be written the seed still counts as failed; the message then gives the
    // reason in place of the replay command.
    if (auto written = write_replay(path, seed, transcript); !written) {
      std::printf("# chaos seed %u: FAILED; %s\n", seed, written.message().c_str());
      continue;
    }
    std::printf("# chaos seed %u: FAILED; replay with: truckgame script %s\n", seed, path.c_str());
  }
  // Seeds skipped after an early stop are in neither number. A single failure is enough for exit
  // status 1.
  std::printf("%d passed, %d failed\n", ran - failed_seeds, failed_seeds);
  return failed_seeds ? 1 : 0;
}

}  // namespace app
