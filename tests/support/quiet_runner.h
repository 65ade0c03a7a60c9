#pragma once
// Runner options for tests that read what a scenario did, not what it printed: no log echo, no
// summary line.
#include "app/scenario_runner.h"

namespace test_support {

inline app::RunnerOptions quiet_runner() {
  app::RunnerOptions o;
  o.echo_log = false;
  o.summary = false;
  return o;
}

}  // namespace test_support
