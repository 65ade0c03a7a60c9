#pragma once
// The headless demo: the real program driven without a window.
#include <optional>
#include <string>

#include "app/program.h"

namespace app {

struct DemoOptions {
  ProgramOptions program;
  int first_level = 1;  // 1-based, as players count
  int last_level = 15;
  // Stop after this many seconds of simulated time (0: until the demo ends by itself).
  double seconds = 0;
  std::string log_path;
};

int run_demo(const DemoOptions& options);

}  // namespace app
