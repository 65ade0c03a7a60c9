#include "engine/toml_limits.h"

#include <algorithm>

namespace engine {
namespace {

// The characters after which no key part can continue on the same run.
bool ends_key(char c) {
  return c == '=' || c == ',' || c == '\n';
}

// Index just past the string that opens at `i` (a quote), or text.size() when it never closes.
std::size_t skip_string(std::string_view text, std::size_t i, int& line) {
  const char quote = text[i];
  const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
  const bool multi = text.substr(i, 3) == triple;
  std::size_t at = i + (multi ? 3 : 1);
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      if (!multi) return at;  // an unterminated one-line string; the parser reports it
      ++line;
    }
    if (c == '\\' && quote == '"') {
      at += 2;
      continue;
    }
    if (c == quote && !multi) return at + 1;
    if (c == quote) {
      // One or two quotes may stand just inside the closing delimiter: the run's last three close.
      std::size_t run = 0;
      while (at + run < text.size() && text[at + run] == quote) ++run;
      if (run >= 3) return at + std::min<std::size_t>(run, 5);
      at += run;
      continue;
    }
    ++at;
  }
  return at;
}

}  // namespace

// A light scan, not a parser: it only has to be sure never to undercount. Dots outside strings
// and comments are counted from the last '=', ',', bracket, brace or line end ("a.b.c",
// "\"x\".y", also a float's one dot); brackets and braces give the depth around them, and a key
// under a table header also counts the header's parts.
std::optional<std::string> check_toml_limits(std::string_view text, const std::string& source) {
  if (text.size() > kMaxSettingsBytes) {
    return source + ": the file is " + std::to_string(text.size()) +
           " bytes; a settings file may hold at most " + std::to_string(kMaxSettingsBytes);
  }
  int line = 1;
  int depth = 0;
  int run_dots = 0;
  bool line_start = true;
  bool in_header = false;
  int header_dots = 0;
  int table_parts = 0;  // of the last table header
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = skip_string(text, i, line) - 1;  // a quoted key part keeps the run going
      line_start = false;
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '.') {
      ++run_dots;
      if (in_header) ++header_dots;
    } else if (c == '[' || c == '{') {
      if (c == '[' && depth == 0 && line_start) {
        in_header = true;
        header_dots = 0;
      }
      ++depth;
      run_dots = 0;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
      if (in_header && depth == 0) {
        in_header = false;
        table_parts = header_dots + 1;
      }
      run_dots = 0;
    } else if (ends_key(c)) {
      run_dots = 0;
    }
    const int nesting = (in_header ? 0 : table_parts) + depth + run_dots + 1;
    if (nesting > kMaxSettingsNesting) {
      return source + ":" + std::to_string(line) + ": nested deeper than " +
             std::to_string(kMaxSettingsNesting) + " levels (keys, tables and arrays together)";
    }
    if (c == '\n') {
      ++line;
      line_start = true;
    } else if (c != ' ' && c != '\t') {
      line_start = false;
    }
  }
  return std::nullopt;
}

}  // namespace engine
