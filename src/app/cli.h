#pragma once
// The command line of `truckgame`: play (default), demo, script, screenshot.
namespace app {

int run_cli(int argc, char** argv);

}  // namespace app
