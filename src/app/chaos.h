#pragma once
// Seeded random sessions of the real program: player presses, level contacts, pause and resume,
// network flips, fill patterns, test or production ad units, off-thread completions, failed
// shows and user actions on ads, on an in-memory store or a store file, with the invariants
// checked after every step. A failing seed stops at the first step that broke one and is written
// out as a scenario file that replays it.
#include <string>

#include "engine/status.h"

namespace app {

struct ChaosOptions {
  std::string config_path;
  unsigned first_seed = 1;
  int seeds = 20;
  int steps = 120;
  std::string out_dir = ".";  // where a failing seed's scenario goes
  bool verbose = false;
  bool stop_at_failure = false;  // no more seeds after the first that fails
  // Where the simulator finishes its loads in every seed ("main", "worker" or "free"); empty:
  // each seed picks one.
  std::string thread_mode;
  // The saved state of every seed: "memory", "file" (a SQLite store beside the replays, read back
  // after every step) or "mixed" (every third seed on a file).
  std::string store_kind = "mixed";
};

// 0 when every seed held, 1 otherwise.
int run_chaos(const ChaosOptions& options);

// Whether `dir` is a folder a replay can be written to: checked before the first seed runs, so a
// failing seed never ends with a path that was not written.
engine::Status check_replay_dir(const std::string& dir);

}  // namespace app
