/*
 * Turns the text of a command's argument into a number within the caller's range. Both parsers
 * leave the reading to the engine, test the result against the range with both ends included, and
 * share one error that quotes the text and the limits.
 */
#include "app/scenario_numbers.h"

#include <charconv>
#include <cmath>

#include "engine/reflect.h"

namespace app {
namespace {

std::string number_text(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string range_text(const NumberRange& r) {
  return number_text(r.lo) + " to " + number_text(r.hi);
}

engine::Error out_of_range(std::string_view text, const NumberRange& r) {
  return engine::make_error(engine::ErrorKind::kInvalidArgument,
                            "bad " + std::string(r.what) + " '" + std::string(text) +
                                "' (a number from " + range_text(r) + ")");
}

}  // namespace

engine::Expected<double> parse_number(std::string_view text, const NumberRange& range) {
  const auto v = engine::reflect_detail::parse_float(text);
  // NaN compares false with both limits, so without the finite test it would pass as in range.
  if (!v || !std::isfinite(*v) || *v < range.lo || *v > range.hi) return out_of_range(text, range);
  return static_cast<double>(*v);
}

engine::Expected<std::int64_t> parse_whole(std::string_view text, const NumberRange& range) {
  const auto v = engine::reflect_detail::parse_int(text);
  if (!v || static_cast<double>(*v) < range.lo || static_cast<double>(*v) > range.hi)
    return out_of_range(text, range);
  return *v;
}

}  // namespace app
