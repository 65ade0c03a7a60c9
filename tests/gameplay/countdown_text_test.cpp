#include "gameplay/countdown_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

struct TextCase {
  std::int32_t time_left;
  std::string_view text;
};

// Whole numbers with no padding; truncation toward zero keeps the sign in both parts. Beyond
// 2^24 the minutes pass through a single-precision float and show its rounding.
constexpr TextCase kCases[] = {
    {90, "1:30"},
    {65, "1:5"},
    {60, "1:0"},
    {59, "0:59"},
    {45, "0:45"},
    {100, "1:40"},
    {1, "0:1"},
    {0, "0:0"},
    {-1, "0:-1"},
    {-59, "0:-59"},
    {-60, "-1:0"},
    {-65, "-1:-5"},
    {6000, "100:0"},
    {std::numeric_limits<std::int32_t>::max(), "35791392:7"},
    {std::numeric_limits<std::int32_t>::min(), "-35791392:-8"},
};

TEST(CountdownText, MinutesAndSecondsAsTheLabelShowsThem) {
  for (const TextCase& c : kCases)
    EXPECT_EQ(countdown_text(c.time_left), c.text) << "timeLeft " << c.time_left;
}

TEST(CountdownText, FloatTextHasNoDecimalsOrExponentForWholeNumbers) {
  EXPECT_EQ(float_default_text(5.0f), "5");
  EXPECT_EQ(float_default_text(-1.0f), "-1");
  EXPECT_EQ(float_default_text(30000000.0f), "30000000");
  EXPECT_EQ(float_default_text(0.5f), "0.5");
}

}  // namespace
