// Sessions written down as scenarios: every kind of input the recorder hears replays, through the
// scenario runner, to the same log lines at the same times and the same end; what cannot be
// written down is an error, never a silent gap.
#include "app/record_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/object_naming.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "app/scenario_session.h"
#include "app/scenario_text.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "gameplay/truck_driver.h"
#include "state/scene_ids.h"

namespace app {
namespace {

// The process id keeps two test processes that run at the same time off each other's files; `name`
// tells the tests of one process apart.
std::string temp_file(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("truckgame_record_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// A file that cannot be opened gives an empty string, not an error, so a missing recording shows
// up as a failed search for the text expected in it.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> formatted(const engine::CaptureSink& sink) {
  std::vector<std::string> out;
  for (const engine::LogLine& l : sink.lines()) out.push_back(engine::format_log_line(l));
  return out;
}

// Both directions are checked: the exact text quote_argument writes, and that the scenario parser
// turns that text back into the original argument.
TEST(ScenarioText, ArgumentsReadBackAsTheyWereWritten) {
  struct Case {
    std::string arg;
    std::string written;
  };
  // Quotes appear only where the bare text would read back differently: a space, an empty
  // argument, a quote, a backslash, a leading `#`, a tab. Inside them a quote and a backslash each
  // gain a backslash, so `back\slash` is written `"back\\slash"`, while a tab stays as it is. The
  // slash and dashes of an ad unit id need no quotes.
  const Case cases[] = {
      {"plain", "plain"},
      {"two words", "\"two words\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"#not-a-comment", "\"#not-a-comment\""},
      {"tab\there", "\"tab\there\""},
      {"\"", "\"\\\"\""},
      {"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/1033173712"},
  };
  for (const Case& c : cases) {
    const auto q = quote_argument(c.arg);
    ASSERT_TRUE(q.ok()) << c.arg;
    EXPECT_EQ(*q, c.written);
    // The line must split into `pref`, `string`, `K` and the argument, hence four args with the
    // tested one at index 3. Without quotes `two words` would make five, and an empty argument
    // three.
    const ParseResult parsed = parse_scenario("pref string K " + *q);
    ASSERT_FALSE(parsed.error) << c.arg;
    ASSERT_EQ(parsed.commands.size(), 1u);
    ASSERT_EQ(parsed.commands[0].args.size(), 4u) << c.arg;
    EXPECT_EQ(parsed.commands[0].args[3], c.arg);
  }
  // A scenario is read line by line, so an argument with a newline has no written form and is
  // refused. escape_controls writes a control character as `\x` and two upper-case hex digits
  // instead: newline is 10, so `\x0A`.
  EXPECT_FALSE(quote_argument("two\nlines").ok());
  EXPECT_EQ(escape_controls("a\nb\x01"), "a\\x0Ab\\x01");
}

// A whole program, its log captured from its first line.
class Recording : public ::testing::Test {
 protected:
  // The sink goes in before Program::create, so lines logged while the program is being built are
  // captured too. The replay builds its own program and would otherwise log lines the session
  // lacks.
  void SetUp() override {
    log_ = std::make_shared<engine::CaptureSink>();
    sink_ = engine::Log::add_sink(log_);
    ProgramOptions po;
    po.simulated_utc = true;
    auto created = Program::create(po);
    ASSERT_TRUE(created.ok()) << created.message();
    program_ = std::move(created).value();
    // A recording replays to the same log only with deterministic SDK completions.
    if (program_->sdk().thread_mode() == adsdk::ThreadMode::kFree)
      program_->sdk().set_thread_mode(adsdk::ThreadMode::kWorker);
    path_ = temp_file(::testing::UnitTest::GetInstance()->current_test_info()->name() +
                      std::string(".scn"));
  }
  // The program goes first, while the sink still listens, so what it logs on its way out is
  // captured. A test may already have reset it, and may have written no file; both calls then do
  // nothing.
  void TearDown() override {
    program_.reset();
    engine::Log::remove_sink(sink_);
    std::filesystem::remove(path_);
  }

  engine::Engine& engine() { return program_->engine(); }
  adsdk::Simulator& sdk() { return program_->sdk(); }
  void frames(long n) {
    for (long i = 0; i < n; ++i) engine().step(engine::kFrameTicks);
  }
  // Frames until `done` holds; false when it did not within `seconds`.
  bool until(const std::function<bool()>& done, double seconds) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. At 60 frames a second, 5 seconds allow 300 steps.
    for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
      if (done()) return true;
      engine().step(engine::kFrameTicks);
    }
    return done();
  }
  // What a finger on the screen does to the full-screen ad: while the app is in the background
  // its callbacks run at once, as the window and the runner run them.
  void settle() {
    if (engine().paused()) engine().queue().drain();
  }

  std::shared_ptr<engine::CaptureSink> log_;
  int sink_ = 0;
  std::unique_ptr<Program> program_;
  std::string path_;
};

// Three stages: a live session driven directly through the widgets and the simulator while the
// recorder listens, a search of the file for the lines it must hold, and a replay of the file in a
// new program whose log must equal the first one.
TEST_F(Recording, EveryKindOfInputReplaysToTheSameLogAndTheSameEnd) {
  // A saved state and simulator settings the replay must start from.
  engine().prefs().set_int("TotalCoins", 250);
  // The space, quotes, `#` and backslash in one name force both quoting and escaping in the `pref`
  // line.
  engine().prefs().set_string("PlayerName", "Ann \"Gears\" #1 \\ O'Hara");
  engine().prefs().set_float("Sound", 0.75f);
  sdk().set_consent_required(true);
  ASSERT_TRUE(sdk().set_latency(0.25));
  sdk().set_close_order(adsdk::CloseOrder::kResumeFirst);
  ASSERT_TRUE(sdk().set_fill("ca-app-pub-3940256099942544/1033173712", "NF"));

  // Started after the settings above, so they can reach the file only as state read from the
  // program, and before boot, so no input of the session comes earlier than the recorder.
  auto started =
      SessionRecorder::start(*program_, {.path = path_, .made_by = "a test", .config_path = ""});
  ASSERT_TRUE(started.ok()) << started.message();
  std::unique_ptr<SessionRecorder> recorder = std::move(*started);
  program_->boot();
  RunnerOptions quiet;
  quiet.echo_log = false;
  quiet.summary = false;
  ScenarioSession live("inspector", quiet, *program_);
  // Presses the button itself and not through a `press` command, so the recorder has to hear it
  // from the widget. A failed ASSERT here leaves only the lambda; the test goes on.
  auto press = [&](const std::string& path) {
    engine::GameObject* o = live.find_object(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<engine::Button>()->press()) << path;
  };
  // The recorder is told of an inspector command by its caller, before the command runs, so the
  // line stands in the file ahead of anything the command causes.
  auto inspector = [&](const std::vector<std::string>& command) {
    recorder->inspector(command);
    auto line = command_line(command);
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(live.run_line("inspector " + *line, 0).ok());
  };

  // The consent form, accepted; the app-open ad, looked at, clicked and closed.
  ASSERT_TRUE(until([&] { return sdk().onscreen() == adsdk::Onscreen::kConsent; }, 5));
  ASSERT_TRUE(sdk().user_accept_consent());
  ASSERT_TRUE(until([&] { return sdk().onscreen() == adsdk::Onscreen::kAppOpen; }, 10));
  ASSERT_TRUE(sdk().user_impression());
  settle();
  frames(20);
  ASSERT_TRUE(sdk().user_click());
  settle();
  frames(20);
  ASSERT_TRUE(sdk().user_close());
  settle();
  ASSERT_TRUE(until([&] { return engine().active_scene_index() == scene_ids::kMenu; }, 10));
  frames(90);
  // The menu's settings and profile: a slide, typing; the inspector's changes; the background.
  press("MianMenu.Main_Pannel/Settings");
  frames(5);
  engine::GameObject* bar = live.find_object("MianMenu.SoundBar");
  ASSERT_NE(bar, nullptr);
  // 0.3f is not exactly 0.3, yet the file is expected to say `0.3`, not 0.300000012; the replay
  // has to arrive at the same slider value from the short form.
  bar->get_component<engine::Slider>()->slide(0.3f);
  frames(5);
  inspector({"sdk", "fill", "*", "N"});
  inspector({"consent", "error", "update", "Update \"refused\""});
  frames(3);
  // The recorder is told about the background explicitly, ahead of the engine's change of state,
  // both on the way out and on the way back.
  recorder->app_paused(true);
  engine().set_paused(true);
  frames(30);
  recorder->app_paused(false);
  engine().set_paused(false);
  frames(10);
  inspector({"sdk", "fill", "*", "F"});
  press("MianMenu.Setting_Pannel/Back");
  frames(5);
  // Into the first level, through the interstitial, and a drive that changes every frame.
  press("MianMenu.Main_Pannel/Play");
  frames(5);
  press("MianMenu.Levels[0]");
  frames(5);
  press("MianMenu.PlayButton");
  ASSERT_TRUE(until([&] { return sdk().onscreen() == adsdk::Onscreen::kInterstitial; }, 5));
  ASSERT_TRUE(sdk().user_impression());
  settle();
  frames(30);
  ASSERT_TRUE(sdk().user_close());
  settle();
  ASSERT_TRUE(until([&] { return engine().active_scene_index() == scene_ids::kGameplay; }, 10));
  TruckDriver* seat = nullptr;
  for (engine::Component* c : engine().all_components())
    if (auto* s = dynamic_cast<TruckDriver*>(c)) seat = s;
  ASSERT_NE(seat, nullptr);
  // The clock is shared because the callback is stored by the seat: a captured plain float would
  // be constant inside the lambda, and copies of the callback would each keep their own time.
  auto t = std::make_shared<float>(0.0f);
  seat->set_source([t](const vehicle::Truck&, float dt) {
    *t += dt;
    return vehicle::DriverInput{std::sin(*t * 1.7f) * 0.8f, 0.9f, *t > 3.0f ? 0.25f : 0.0f};
  });
  // 240 frames are 4 seconds, enough to pass the 3-second mark where the third input changes from
  // 0 to 0.25. The sine moves the first input from frame to frame.
  frames(240);
  press("Hud.PauseButton");
  // One second for the pause button's interstitial to come up. It is left open, so the recorded
  // end state has an interstitial on screen and two shown: this one and the one closed before the
  // level.
  frames(60);
  ASSERT_TRUE(recorder->finish().ok());
  recorder.reset();
  // Destroyed before the log is read, so the session includes the shutdown lines, as the replay's
  // log does. The recorder was started on this program and goes first.
  program_.reset();
  const std::vector<std::string> session = formatted(*log_);

  const std::string text = read_file(path_);
  // The `expect` lines at the end of the list are the end state the recorder adds to the file.
  // TotalCoins is still the 250 set at the start, as no level was finished.
  for (const char* want : {"pref string PlayerName \"Ann \\\"Gears\\\" #1 \\\\ O'Hara\"\n",
                           "pref float Sound 0.75\n",
                           "sdk latency 0.25\n",
                           "sdk closeorder resume-first\n",
                           "consent required\n",
                           "sdk fill ca-app-pub-3940256099942544/1033173712 NF\n",
                           "consent accept\n",
                           "ad impression\n",
                           "ad click\n",
                           "ad close\n",
                           "press MianMenu.Main_Pannel/Settings\n",
                           "slide MianMenu.SoundBar 0.3\n",
                           "inspector sdk fill * N\n",
                           "inspector consent error update \"Update \\\"refused\\\"\"\n",
                           "app pause\n",
                           "app resume\n",
                           "press Hud.PauseButton\n",
                           "expect scene gameplay\n",
                           "expect pref TotalCoins 250\n",
                           "expect onscreen interstitial\n",
                           "expect shown interstitial 2\n",
                           "expect shown appopen 1\n"})
    EXPECT_NE(text.find(want), std::string::npos) << "the recording lacks: " << want;
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 200) << "a drive that changes every frame";

  // The same sink stays registered for the replay; cleared, it holds only the second run. A result
  // of 0 covers the recorded expectations, the comparison below covers the log lines and their
  // order.
  log_->clear();
  EXPECT_EQ(run_scenario_text(text, path_, quiet), 0) << text;
  EXPECT_EQ(formatted(*log_), session);
}

TEST_F(Recording, TypingIsRecordedAsTheTextTheFieldGot) {
  auto started =
      SessionRecorder::start(*program_, {.path = path_, .made_by = "a test", .config_path = ""});
  ASSERT_TRUE(started.ok()) << started.message();
  std::unique_ptr<SessionRecorder> recorder = std::move(*started);
  program_->boot();
  ASSERT_TRUE(until([&] { return sdk().onscreen() == adsdk::Onscreen::kAppOpen; }, 10));
  ASSERT_TRUE(sdk().user_close());
  settle();
  ASSERT_TRUE(until([&] { return engine().active_scene_index() == scene_ids::kMenu; }, 10));
  RunnerOptions quiet;
  quiet.echo_log = false;
  quiet.summary = false;
  ScenarioSession live("test", quiet, *program_);
  engine::GameObject* name = live.find_object("MianMenu.PlayerName");
  ASSERT_NE(name, nullptr);
  name->get_component<engine::InputField>()->type("Road \"Queen\"");
  frames(10);
  ASSERT_TRUE(recorder->finish().ok());
  const std::string text = read_file(path_);
  EXPECT_NE(text.find("type MianMenu.PlayerName \"Road \\\"Queen\\\"\"\n"), std::string::npos)
      << text;
  recorder.reset();
  program_.reset();
  const std::vector<std::string> session = formatted(*log_);
  log_->clear();
  // The extra expectation is added to the replayed text only. It shows that the typed name reached
  // the saved state, which the recorded `type` line alone does not prove.
  EXPECT_EQ(
      run_scenario_text(text + "expect pref PlayerName \"Road \\\"Queen\\\"\"\n", path_, quiet), 0);
  EXPECT_EQ(formatted(*log_), session);
}

TEST_F(Recording, AnInputNoCommandCanNameIsAnErrorNotAGap) {
  auto started =
      SessionRecorder::start(*program_, {.path = path_, .made_by = "a test", .config_path = ""});
  ASSERT_TRUE(started.ok());
  std::unique_ptr<SessionRecorder> recorder = std::move(*started);
  program_->boot();
  frames(2);
  // A button on a root object whose name no path can spell.
  engine::GameObject& odd = engine().create_object("two words");
  auto& b = odd.add_component<engine::Button>();
  engine().instantiate(odd);
  // The press is accepted by the game, so it is a real input that the recording has to account
  // for.
  ASSERT_TRUE(b.press());
  frames(2);
  // The recorder carries on past the input it cannot name and reports the count at finish. The
  // file keeps a `#` line in its place, which shows where the replay would part from the session.
  const engine::Status st = recorder->finish();
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("misses 1 input"), std::string::npos) << st.message();
  EXPECT_NE(read_file(path_).find("# NOT RECORDED: a press on \"two words\""), std::string::npos);
}

TEST_F(Recording, AnswersDrawnAtRandomCannotBeRecorded) {
  // This planner returns the same default plan each time; having one installed is enough for start
  // to refuse, and it does so before creating the file.
  sdk().set_request_planner(
      [](adsdk::AdFormat, const std::string&) { return adsdk::Simulator::RequestPlan{}; });
  auto started =
      SessionRecorder::start(*program_, {.path = path_, .made_by = "a test", .config_path = ""});
  ASSERT_FALSE(started.ok());
  EXPECT_NE(started.message().find("at random"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(Recording, AFileThatCannotBeWrittenIsAnError) {
  auto started = SessionRecorder::start(
      *program_, {.path = "/nonexistent-dir/x.scn", .made_by = "a test", .config_path = ""});
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.kind(), engine::ErrorKind::kIo);
  EXPECT_NE(started.message().find("/nonexistent-dir/x.scn"), std::string::npos);
}

// Every widget the player can touch on the way through the game has a name that finds it again.
TEST(ObjectNaming, EveryControlOnEveryScreenHasAPathBackToItself) {
  RunnerOptions quiet;
  quiet.echo_log = false;
  quiet.summary = false;
  // The path is resolved again and the object compared by address, so two controls sharing one
  // path fail here, as the search can return only one of them.
  auto check = [](ScenarioSession& s, Program& p, const std::string& where) {
    int named = 0;
    for (engine::Component* c : p.engine().all_components()) {
      if (!dynamic_cast<engine::Button*>(c) && !dynamic_cast<engine::Slider*>(c) &&
          !dynamic_cast<engine::InputField*>(c))
        continue;
      // Controls on closed panels are passed over; the stops open the panels in turn, and each is
      // checked while it is showing.
      if (!c->game_object().active_in_hierarchy()) continue;
      const auto path = path_of(p.engine(), c->game_object());
      ASSERT_TRUE(path) << where << ": " << c->game_object().name();
      EXPECT_EQ(s.find_object(*path), &c->game_object()) << where << ": " << *path;
      ++named;
    }
    // Without this a screen with no active controls would pass with nothing checked.
    EXPECT_GT(named, 0) << where;
  };
  // The screens a player passes: each step a scenario line, each stop checked.
  const std::vector<std::pair<std::string, std::string>> stops = {
      {"main menu", "boot\nwait 7\nad close\nwait 3"},
      {"settings", "call MianMenu.OpenSetting_4m_Main\nwait 0.5"},
      {"profile", "call MianMenu.BackMain_4m_Setting\ncall MianMenu.OpenProfile_4m_Main\nwait 0.5"},
      {"levels", "call MianMenu.BackMain_4m_Profile\ncall MianMenu.OpenLevel_4m_Main\nwait 0.5"},
      {"garage", "press MianMenu.Levels[0]\nwait 0.5"},
      {"level", "press MianMenu.PlayButton\nwait 1.1\nad close\nwait 3"},
      {"pause panel", "press Hud.PauseButton\nwait 0.5\nad close\nwait 0.5"},
      {"fail panel",
       "press Timer.pausepanel/ResumeButton\nset Timer.timeLeft 1\nwait 3\nad close\nwait 2"},
  };
  ScenarioSession s("naming", quiet);
  // The stops share one session and depend on their order: each starts on the screen the one
  // before left, so `profile` first goes back from the settings. The last one resumes the level,
  // sets the clock to 1 and waits 3 seconds for it to run out.
  for (const auto& [where, lines] : stops) {
    const engine::Status err = s.run_line(lines, 0);
    ASSERT_TRUE(err.ok()) << where << ": " << err.message();
    ASSERT_NE(s.program_if_any(), nullptr);
    check(s, *s.program_if_any(), where);
  }
  // A command that runs but does not hold is counted here and not returned by run_line, so the
  // status check in the loop would miss it.
  EXPECT_EQ(s.failures(), 0);
}

}  // namespace
}  // namespace app
