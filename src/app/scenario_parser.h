#pragma once
// Splits a scenario into commands: one per line, `#` starts a comment (outside quotes),
// arguments split on spaces, "double quotes" around an argument with spaces (\" and \\ inside).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScenarioCommand {
  int line = 0;
  std::vector<std::string> args;  // args[0] is the command word
};

struct ParseResult {
  std::vector<ScenarioCommand> commands;
  // "line: message" of the first malformed line, if any.
  std::optional<std::pair<int, std::string>> error;
};

ParseResult parse_scenario(std::string_view text);

}  // namespace app
