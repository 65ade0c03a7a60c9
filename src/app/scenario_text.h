#pragma once
// Writing scenario text: arguments quoted the way the parser reads them back, and one command
// line made of them. Used by the session recorder and by the inspector's commands.
#include <string>
#include <string_view>
#include <vector>

#include "engine/status.h"

namespace app {

// `arg` as one scenario argument: bare when it can be, else in double quotes with \" and \\.
// A line break cannot stand inside a scenario line: that is an error.
engine::Expected<std::string> quote_argument(std::string_view arg);
// The arguments as one line, each quoted as needed.
engine::Expected<std::string> command_line(const std::vector<std::string>& args);
// `text` with control characters written as \xNN, for a log line.
std::string escape_controls(std::string_view text);

}  // namespace app
