#pragma once
// The headless demo: the real program driven without a window. A simulated player goes through
// the boot, the menu, the level selection and the garage with the menus' own buttons, seats a
// driver in the truck, closes full-screen ads after a moment, and moves on to the next level from
// the level-complete panel. Time is simulated: frames of 1/60 s as fast as the machine runs them.
#include <optional>
#include <string>
#include <vector>

#include "app/ad_records.h"
#include "app/demo_drivers.h"
#include "app/program.h"

namespace app {

struct DemoOptions {
  ProgramOptions program;
  int first_level = 1;  // 1-based, as players count
  int last_level = 15;
  DemoDriver driver = DemoDriver::kAutopilot;
  // Stop after this many seconds of simulated time (0: until the demo ends by itself).
  double seconds = 0;
  std::string log_path;
  std::string ad_records_path;  // `--ad-records`: the run's ad records as JSON lines
  bool echo_log = false;        // the game's log on the terminal too
  // Write the session as a scenario to this file (`--record`); empty: no recording.
  std::string record_path;
  // `play`: open with the ad inspector showing (`--inspector`).
  bool inspector = false;
};

// How one level went.
struct DemoLevel {
  int level = 0;       // 0-based
  int truck = 0;       // garage index
  std::string result;  // "won", "cargo lost", "time out", "locked", "stopped"
  int time_left = 0;   // seconds on the level clock at the outcome
  int time_limit = 0;
  double drive_seconds = 0;  // game time from the scene's start to the outcome
  int coins = 0;             // "TotalCoins" after the level
  int cargo_kept = 0, cargo_total = 0;
  int ads_shown = 0;  // full-screen ads from the press of Play to the next level's press
  bool saved = true;  // every write so far was on disk when the level ended
  bool won() const { return result == "won"; }
};

struct DemoReport {
  std::vector<DemoLevel> levels;
  double simulated_seconds = 0;  // real time of the simulated device
  double wall_seconds = 0;
  bool bounded = false;                 // stopped by --seconds before the range was done
  std::optional<AdRecords> ad_records;  // when the program options asked for them
  // Whether the progress reached the store, after a last attempt to write what was held.
  engine::Status saved;
  std::string record_error;  // why the recording failed; empty when it was written or not asked for
  // Every level of the range won, each with all its cargo and time left on the clock.
  bool all_won() const;
};

// Runs the demo; an error when the program cannot start. Prints progress lines when `progress`.
engine::Expected<DemoReport> drive_demo(const DemoOptions& options, bool progress);
// The command: progress lines and the final table on stdout; 0 when every level was won, 1 if
// not, 2 when the program could not start, 3 when the progress could not be saved.
int run_demo(const DemoOptions& options);

}  // namespace app
