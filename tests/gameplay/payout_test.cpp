/*
 * Checks the pay for a win and the step to the next index as plain functions without a scene,
 * where index 3 turns 250 coins into 650.
 */
#include "gameplay/payout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct WinCase {
  std::int32_t coins;
  std::int32_t level;
  std::int32_t after;
};

// The balance saturates at the ends of the 32-bit range instead of wrapping.
constexpr WinCase kWins[] = {
    {0, 0, 100},          {0, 14, 1500},
    {250, 3, 650},        {kMax - 100, 0, kMax},
    {kMax - 99, 0, kMax}, {kMax - 101, 0, kMax - 1},
    {kMax, 14, kMax},     {0, kMax, kMax},
    {kMax, kMax, kMax},   {0, -1, 0},
    {0, kMin, kMin},      {kMin, -2, kMin},
};

// From kMax - 99 a pay of 100 would pass the maximum by one, so it stops there; level -1 pays
// nothing.
TEST(Payout, CoinsAfterWinSaturate) {
  for (const WinCase& c : kWins)
    EXPECT_EQ(coins_after_win(c.coins, c.level), c.after)
        << "coins " << c.coins << " level " << c.level;
}

// The step knows no last level: 14 gives 15.
TEST(Payout, IndexAfterStaysAtTheTop) {
  EXPECT_EQ(index_after(0), 1);
  EXPECT_EQ(index_after(14), 15);
  EXPECT_EQ(index_after(-1), 0);
  EXPECT_EQ(index_after(kMax), kMax);
}

}  // namespace
