#pragma once
// The command line as parsed: every option's value and which command was named. The parser
// (cli.cpp) fills it and nothing else; checking and running a command (cli_run.cpp) read it, so
// neither source carries the other's headers.
#include <cstdint>
#include <string>
#include <vector>

#include "app/chaos.h"
#include "app/waterfall.h"
#include "engine/status.h"

namespace app {

enum class CliCommand { kNone, kPlay, kDemo, kScript, kChaos, kReport, kWaterfall, kScreenshot };

struct CliArgs {
  CliCommand command = CliCommand::kNone;
  // What the parser refused (an unknown option, a word that is not a number), if anything.
  std::string parse_error;

  // The common options; `*_given`: the option stood on the line (some commands refuse it).
  std::string store, config, log_path, ad_records;
  bool store_given = false, config_given = false;
  double seconds = 0;
  bool top_seconds_given = false, top_fullscreen_given = false;
  bool fullscreen = false, no_frame_cap = false, inspector = false, verbose = false;
  std::string record;

  std::string levels = "1-15";
  std::string driver = "autopilot";

  std::vector<std::string> files;

  ChaosOptions chaos;
  std::int64_t chaos_seeds = chaos.seeds, chaos_first = chaos.first_seed, chaos_steps = chaos.steps;

  std::vector<std::string> report_logs;
  std::string report_html;

  WaterfallOptions waterfall;
  std::string wf_fill = "H=0.35,M=0.6,L=0.9", wf_ecpm = "H=12,M=6,L=2", wf_latency, wf_worker;

  std::string scene, shot_out, shot_size = "1280x720";
  bool list_controls = false;
};

// Checks the parsed line as a whole and runs its command: the program's exit code (2 for a line
// that does not hold together, with one line on stderr).
int run_cli_args(CliArgs& args);

struct LevelRange {
  int first = 1;
  int last = 15;
};

// "1-15" or "7", 1-based, one or two digits a number, nothing else on the line.
engine::Expected<LevelRange> parse_levels(const std::string& s);

}  // namespace app
