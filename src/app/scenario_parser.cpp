/*
 * Cuts the text at newlines, splits each line into tokens and keeps the lines that have some,
 * numbered from 1. The first unterminated quote ends the parse, and the commands before it stay in
 * the result.
 */
#include "app/scenario_parser.h"

namespace app {
namespace {

// Tokenises one line; returns an error text for an unterminated quote.
std::optional<std::string> split_line(std::string_view line, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string token;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        // A backslash before any other character is kept as it stands.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          token += d;
        }
      }
      if (!closed) return "unterminated quote";
    } else {
      // Quotes and # are special only where a token starts: a#b is one token.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        token += line[i++];
    }
    // An empty pair of quotes still adds an argument, an empty one.
    out.push_back(std::move(token));
  }
  return std::nullopt;
}

}  // namespace

ParseResult parse_scenario(std::string_view text) {
  ParseResult result;
  int line_no = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++line_no;
    ScenarioCommand cmd;
    cmd.line = line_no;
    if (auto err = split_line(line, cmd.args)) {
      result.error = std::make_pair(line_no, *err);
      return result;
    }
    if (!cmd.args.empty()) result.commands.push_back(std::move(cmd));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

}  // namespace app
