#pragma once
// Coin balance arithmetic. The balance is a 32-bit saved value; a purchase or grant that would
// leave its range stops at the nearest end instead of wrapping a rich player into debt.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace coins {

constexpr std::int32_t add(std::int32_t balance, std::int64_t delta) {
  const std::int64_t sum = std::int64_t{balance} + delta;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace coins
