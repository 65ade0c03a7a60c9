#include "gameplay/countdown_text.h"

#include <charconv>

std::string float_default_text(float v) {
  // Shortest digits that read back as the same float, never in exponent form: whole numbers of
  // any size stay plain digits, as the label shows them.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
}

std::string countdown_text(std::int32_t time_left) {
  const std::int32_t minutes = time_left / 60;
  const std::int32_t seconds = time_left % 60;
  return float_default_text(static_cast<float>(minutes)) + ":" +
         float_default_text(static_cast<float>(seconds));
}
