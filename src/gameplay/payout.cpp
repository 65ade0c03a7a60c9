/*
 * Both sums widen to 64 bits before adding and narrow only through the clamp, so no 32-bit step
 * can wrap.
 */
#include "gameplay/payout.h"

#include <algorithm>
#include <limits>

std::int32_t clamp_to_int32(std::int64_t v) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, kMin, kMax));
}

// With 250 coins, winning level 3 gives 250 + 300 + 100 = 650.
std::int32_t coins_after_win(std::int32_t coins, std::int32_t level) {
  // |level × 100| < 2^39, so the 64-bit sum cannot overflow.
  return clamp_to_int32(std::int64_t{coins} + std::int64_t{level} * 100 + 100);
}

std::int32_t index_after(std::int32_t level) {
  return clamp_to_int32(std::int64_t{level} + 1);
}
