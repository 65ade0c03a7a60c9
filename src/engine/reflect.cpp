/*
 * Converts numbers and booleans to and from text for reflected fields and operations, accepting
 * input only when the whole string parses.
 */
#include "engine/reflect.h"

#include <cstdio>
#include <cstdlib>

namespace engine::reflect_detail {

std::string float_text(float v) {
  // Shortest text that reads back as the same float: "1", "0.5", "0.0001".
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

std::optional<std::int64_t> parse_int(std::string_view s) {
  std::int64_t v = 0;
  // from_chars takes no leading plus, so one is dropped first: "+7" gives 7, while a lone "+"
  // fails.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<float> parse_float(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // strtof needs a terminated string, which a string_view does not promise.
  std::string tmp(s);
  char* end = nullptr;
  const float v = std::strtof(tmp.c_str(), &end);
  if (end != tmp.c_str() + tmp.size()) return std::nullopt;
  return v;
}

std::optional<bool> parse_bool(std::string_view s) {
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

}  // namespace engine::reflect_detail
