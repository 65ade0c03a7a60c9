#include "engine/toml_limits.h"

#include <algorithm>

namespace engine {
namespace {

// The characters after which no key part can continue on the same run.
bool ends_key(char c) {
  return c == '=' || c == ',' || c == '\n';
}

bool non_ascii(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// Index just past the string that opens at `i` (a quote), or text.size() when it never closes.
// Sets `bad_escape` at a multi-line basic string's backslash that is followed, after any ASCII
// white space, by a non-ASCII character.
std::size_t skip_string(std::string_view text, std::size_t i, int& line, bool& bad_escape) {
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
      if (multi) {
        std::size_t next = at + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t' ||
                                      text[next] == '\r' || text[next] == '\n'))
          ++next;
        if (next < text.size() && non_ascii(text[next])) bad_escape = true;
      }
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

// A light scan, not a parser: it only has to be sure never to undercount. Dots outside strings,
// comments and bare values are counted from the last '=', ',', bracket, brace or line end
// ("a.b.c", "\"x\".y"); brackets and braces give the depth around them, and a key under a table
// header also counts the header's parts.
Status check_toml_limits(std::string_view text, const std::string& source) {
  if (text.size() > kMaxSettingsBytes) {
    return make_error(ErrorKind::kInvalidArgument, source + ": the file is " +
                                                       std::to_string(text.size()) +
                                                       " bytes; a settings file may hold at most " +
                                                       std::to_string(kMaxSettingsBytes));
  }
  int line = 1;
  int depth = 0;
  int run_dots = 0;
  bool line_start = true;
  bool in_header = false;
  int header_dots = 0;
  int table_parts = 0;  // of the last table header
  // Where keys stand rather than values: the parser reads a value token ("1!a.'b'") up to white
  // space, so only in a key does a dot end a token.
  bool in_value = false;
  // Inside a bare value (a number, a date, true): the parser reads it up to the next value
  // terminator, so a bracket or a quote in it opens nothing, and its terminator test meets every
  // character of it.
  bool in_bare = false;
  std::string open;  // the brackets around: '[' an array, '{' an inline table, 'h' a table header
  const auto unsafe = [&](int at, const char* what) {
    return make_error(ErrorKind::kInvalidArgument,
                      source + ":" + std::to_string(at) + ": " + what +
                          " (TOML allows none there, and the parser mishandles it)");
  };
  // A byte-order mark may open the file.
  const std::size_t first = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    const char c = text[i];
    if (in_bare) {
      in_bare = std::string_view(" \t\r\n]},#").find(c) == std::string_view::npos;
      if (in_bare) {
        if (non_ascii(c)) return unsafe(line, "a non-ASCII character outside a string or comment");
        continue;
      }
    }
    // A quote opens a string only where a key or a value can begin; glued to a token ("2A\"x")
    // the parser reads it as part of that token, so what follows is tested as outside a string.
    const bool in_key = !in_value && (open.empty() || open.back() != '[');
    const bool token_start =
        i == first || std::string_view(" \t\r\n=[{,").find(text[i - 1]) != std::string_view::npos ||
        (text[i - 1] == '.' && in_key);
    if ((c == '"' || c == '\'') && token_start) {
      const int start_line = line;
      bool bad_escape = false;
      i = skip_string(text, i, line, bad_escape) - 1;  // a quoted key part keeps the run going
      if (bad_escape) return unsafe(start_line, "a non-ASCII character after a backslash");
      line_start = false;
      continue;
    }
    if (non_ascii(c)) return unsafe(line, "a non-ASCII character outside a string or comment");
    if (in_value && token_start &&
        std::string_view(" \t\r\n[{]},#").find(c) == std::string_view::npos) {
      in_bare = true;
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
      const bool header = c == '[' && depth == 0 && line_start;
      if (header) {
        in_header = true;
        header_dots = 0;
      }
      open += header || (in_header && c == '[') ? 'h' : c;
      if (c == '{') in_value = false;
      ++depth;
      run_dots = 0;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
      if (!open.empty()) open.pop_back();
      if (in_header && depth == 0) {
        in_header = false;
        table_parts = header_dots + 1;
      }
      if (c == '}') in_value = true;  // the inline table was a value
      run_dots = 0;
    } else if (ends_key(c)) {
      if (c == '=' && !in_header) in_value = true;
      if (c == ',' && !open.empty() && open.back() == '{') in_value = false;
      if (c == '\n' && open.empty()) in_value = false;
      run_dots = 0;
    }
    const int nesting = (in_header ? 0 : table_parts) + depth + run_dots + 1;
    if (nesting > kMaxSettingsNesting) {
      return make_error(ErrorKind::kInvalidArgument,
                        source + ":" + std::to_string(line) + ": nested deeper than " +
                            std::to_string(kMaxSettingsNesting) +
                            " levels (keys, tables and arrays together)");
    }
    if (c == '\n') {
      ++line;
      line_start = true;
    } else if (c != ' ' && c != '\t') {
      line_start = false;
    }
  }
  return {};
}

}  // namespace engine
