/*
 * Builds scenario lines from raw arguments and makes control characters visible in text;
 * command_line passes each argument through quote_argument and gives up on the first that fails.
 */
#include "app/scenario_text.h"

#include <cstdio>

namespace app {

engine::Expected<std::string> quote_argument(std::string_view arg) {
  if (arg.find('\n') != std::string_view::npos)
    return engine::make_error(engine::ErrorKind::kInvalidArgument,
                              "a line break cannot stand in a scenario argument");
  // An empty argument needs quotes, or it would vanish from the line.
  bool bare = !arg.empty() && arg.front() != '"';
  for (const char c : arg)
    if (c == ' ' || c == '\t' || c == '\r' || c == '#' || c == '"' || c == '\\') bare = false;
  if (bare) return std::string(arg);
  std::string out = "\"";
  for (const char c : arg) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

engine::Expected<std::string> command_line(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    auto q = quote_argument(a);
    if (!q) return q.error();
    if (!line.empty()) line += ' ';
    line += *q;
  }
  return line;
}

std::string escape_controls(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, bytes above 0x7f would be negative and pass for controls without this
    // cast. A tab becomes \x09.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace app
