#pragma once
// One scenario's run: the program under test, the log it wrote, and the commands' effects.
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/object_path.h"
#include "app/program.h"
#include "app/scenario_invariants.h"
#include "app/scenario_numbers.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/log.h"
#include "vehicle/driver_input.h"

namespace engine {
class Button;
}

namespace app {

// A script error: a command the runner cannot carry out as written. It ends the run with
// "file:line: message" and exit code 2.
inline engine::Error script_error(std::string message) {
  return engine::make_error(engine::ErrorKind::kInvalidArgument, std::move(message));
}

class ScenarioSession {
 public:
  ScenarioSession(std::string file, RunnerOptions options);
  // A session over a program that runs elsewhere and outlives the session (the window's
  // inspector runs its commands through one).
  ScenarioSession(std::string file, RunnerOptions options, Program& live);
  ~ScenarioSession();

  // Runs every command; returns the exit code.
  int run(const std::vector<ScenarioCommand>& commands);
  // Runs one command line as line `line`; a script error comes back as the error.
  engine::Status run_line(const std::string& text, int line);
  // Runs `text` as the scenario file `name` up to its first script error or failed expectation,
  // which comes back as "name:line: message" (nothing is printed for it): how a caller stages a
  // state of the program with the runner's commands.
  engine::Status run_staged(const std::string& text, const std::string& name);
  int failures() const { return failures_; }
  // The running program (null before the first command that needs it).
  Program* program_if_any() { return program_.get(); }
  // Paths of every button a finger could press now, in scene order: CLASS.FIELD[i] where a field
  // names it, else its path from a named ancestor or its root (`Timer.failpanel/HomeButton`).
  std::vector<std::string> pressable_buttons();
  // The object an object path names now, or null when it names none (scenario_live.cpp).
  engine::GameObject* find_object(const std::string& path);

 private:
  using Args = std::vector<std::string>;
  engine::Status execute(const ScenarioCommand& cmd);
  engine::Status execute_command(const ScenarioCommand& cmd);
  void check_invariants();
  // Appends this run's ad records when asked to.
  engine::Status save_ad_records();
  void fail(const std::string& expected, const std::string& got);

  // Program lifecycle: the program is made by the first command that needs it; program() and
  // engine() are for commands that made sure of it.
  engine::Status start_program();
  Program& program();
  engine::Engine& engine() { return program().engine(); }
  engine::Status ensure_booted(const char* what);
  void advance_frames(long frames);

  // Command families (scenario_commands.cpp, scenario_expect.cpp).
  engine::Status cmd_store(const Args& a);
  engine::Status cmd_pref(const Args& a);
  engine::Status cmd_set(const Args& a);
  engine::Status cmd_sdk(const Args& a);
  engine::Status cmd_consent(const Args& a);
  engine::Status cmd_net(const Args& a);
  engine::Status cmd_clock(const Args& a);
  engine::Status cmd_call(const Args& a);
  engine::Status cmd_press(const Args& a);
  engine::Status cmd_tap(const Args& a);  // scenario_screen.cpp
  engine::Status expect_uncovered();
  // What a command does to the coins, for the ledger of the invariants.
  CoinStep coin_step(const Args& a);
  engine::Status cmd_type_slide(const Args& a);
  engine::Status cmd_contact(const Args& a);
  engine::Status cmd_app(const Args& a);
  engine::Status cmd_ad(const Args& a);
  engine::Status cmd_banner(const Args& a);  // scenario_banner.cpp
  engine::Status cmd_dump(const Args& a);
  engine::Status cmd_expect(const Args& a);
  // What recorded sessions and the inspector need (scenario_live.cpp).
  engine::Status cmd_drive(const Args& a);
  engine::Status cmd_inspector(const Args& a);
  engine::Status cmd_consent_live(const Args& a);  // consent reset, consent clear STEP
  engine::Status cmd_expect_shown(const Args& a);
  engine::Status cmd_bannerview(const Args& a);
  engine::Status cmd_until(const Args& a);  // scenario_until.cpp
  // Seats the `drive` input in a driver seat that has no driver yet; before every frame.
  void feed_driver();

  // Object and field resolution.
  // Held by pointer: the operations it lists call back into it.
  engine::Expected<std::unique_ptr<Members>> members_of(const std::string& class_name);
  engine::Expected<engine::FieldAccess> field_of(const std::string& path);
  // The object a path names; null when its field is set to none.
  engine::Expected<engine::GameObject*> object_of(const std::string& path);
  // PATH/CHILD/...: an object under a named one (scenario_live.cpp).
  engine::Expected<engine::GameObject*> child_object_of(const std::string& path);
  void apply_pending_sets(engine::Component& c);

  std::string file_;
  RunnerOptions options_;
  int line_ = 0;
  int failures_ = 0;
  bool staged_ = false;               // in run_staged: a failed expectation is kept, not printed
  std::string last_failure_;          // "expected ..., got ..." of the last failed expectation
  std::shared_ptr<Program> program_;  // shared only to hold a live program without owning it
  std::string store_path_;
  bool state_touched_ = false;         // a command used the program before `store`
  double clock_advanced_seconds_ = 0;  // by `clock advance`, in all

  struct PendingSet {
    std::string class_name;
    PathParts path;
    std::string value;
    int line;
  };
  std::vector<PendingSet> pending_sets_;

  std::shared_ptr<engine::CaptureSink> capture_;
  int capture_id_ = 0;
  int echo_id_ = 0;
  std::size_t mark_ = 0;        // expect nolog/count look from here
  std::size_t next_match_ = 0;  // expect log/contains/error look from here
  std::unique_ptr<engine::GameObject> contact_other_;
  // For the invariants: what they keep from one command to the next.
  InvariantWatch watch_;
  bool press_acted_ = false;  // the last `press` or `tap` reached its button
  // The driver's input set by `drive`, shared with the seats it was handed to; null before.
  std::shared_ptr<vehicle::DriverInput> drive_;
};

}  // namespace app
