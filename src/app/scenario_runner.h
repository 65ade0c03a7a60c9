#pragma once
// Runs scenario files: the acceptance-test language of the game. Every log line is printed as
// "t=<real seconds> <info|error> <text>"; the runner's own lines start with "# ". A failed
// expectation prints "# FAIL file:line: expected ..., got ..." and the run goes on; a script
// error prints "file:line: message" and ends the run.
#include <memory>
#include <string>
#include <vector>

namespace app {

class AdRecordsFile;

struct RunnerOptions {
  std::string config_path;
  bool echo_log = true;                 // print log lines as they happen
  bool summary = true;                  // print the "# FILE: ok" line at the end
  std::string log_path;                 // `--log`: every file's log lines to this file too
  std::string ad_records_path;          // `--ad-records`: each file's ad records, one session each
  AdRecordsFile* ad_records = nullptr;  // where they go once opened (not owned)
};

// Exit codes: 0 every expectation held, 1 some failed, 2 a script error.
int run_scenario_files(const std::vector<std::string>& files, const RunnerOptions& options);
int run_scenario_text(const std::string& text, const std::string& file_name,
                      const RunnerOptions& options);

}  // namespace app
