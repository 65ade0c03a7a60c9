#pragma once
// Runs scenario files: the acceptance-test language of the game. Every log line is printed as
// "t=<real seconds> <info|error> <text>"; the runner's own lines start with "# ". A failed
// expectation prints "# FAIL file:line: expected ..., got ..." and the run goes on; a script
// error prints "file:line: message" and ends the run.
#include <memory>
#include <string>
#include <vector>

namespace app {

struct RunnerOptions {
  std::string config_path;
  bool echo_log = true;  // print log lines as they happen
  bool summary = true;   // print the "# FILE: ok" line at the end
};

// Exit codes: 0 every expectation held, 1 some failed, 2 a script error.
int run_scenario_files(const std::vector<std::string>& files, const RunnerOptions& options);
int run_scenario_text(const std::string& text, const std::string& file_name, const RunnerOptions& options);

}  // namespace app
