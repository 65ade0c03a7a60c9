#pragma once
// The inspector's faults by hand, each the scenario command it equals: the inspector hands the
// command's words to the program's scenario interpreter, which logs it ("inspector: sdk fill
// ia-h N") and runs it, so what a tester clicks and what a scenario says cannot drift apart.
#include <string>
#include <vector>

#include "render/inspector_model.h"

namespace render {

struct FaultControl {
  std::string group;                 // "Fill ca-app-pub-.../1033173712", "Network", ...
  std::string label;                 // the button's text
  std::vector<std::string> command;  // the scenario command's words, unquoted
  bool active = false;               // the simulator is in this state now (a highlighted choice)
};

// Every control for the state in `model`; `consent_error_text` is the text the consent error
// buttons inject.
std::vector<FaultControl> fault_controls(const InspectorModel& model,
                                         const std::string& consent_error_text);

}  // namespace render
