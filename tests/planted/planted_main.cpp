// The planted-fault program: the whole game with the faults of engine/planted_fault.h compiled in.
// TRUCKGAME_PLANTED_FAULT names the one switched on; an unknown name is an error, so that a typo
// cannot pass for a fault the invariants missed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli.h"
#include "engine/planted_fault.h"

int main(int argc, char** argv) {
  if (const char* on = std::getenv("TRUCKGAME_PLANTED_FAULT"); on && *on) {
    std::string known;
    for (std::string_view name : engine::kPlantedFaultNames) {
      if (name == on) return app::run_cli(argc, argv);
      known += (known.empty() ? "" : ", ") + std::string(name);
    }
    std::fprintf(stderr, "truckgame_planted: no planted fault '%s' (there are %s)\n", on,
                 known.c_str());
    return 2;
  }
  return app::run_cli(argc, argv);
}
