#pragma once
// The saved-state arithmetic of a won level. The store keeps 32-bit values and a bad saved
// value can sit anywhere in that range, so sums are taken in 64 bits and clamped to the range:
// a balance near the top stays at the top instead of wrapping to a debt.
#include <cstdint>

std::int32_t clamp_to_int32(std::int64_t v);

// The balance after winning `level`: coins + level × 100 + 100.
std::int32_t coins_after_win(std::int32_t coins, std::int32_t level);

// The index after `level`, staying at the top of the range.
std::int32_t index_after(std::int32_t level);
