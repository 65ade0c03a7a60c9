/*
 * Checks how a fill script turns letter patterns into a sequence of outcomes, with no simulator or
 * host involved. Tests set patterns on a fresh script, draw letters through one helper and compare
 * the string that comes out. Each draw moves the script on, so the order of calls within a test is
 * part of what it checks.
 */
#include "adsdk/fill_script.h"

#include <gtest/gtest.h>

#include <string>

namespace adsdk {
namespace {

std::string take(FillScript& script, const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>(script.next(unit));
  return out;
}

struct PatternCase {
  const char* pattern;
  const char* first_seven;
};

TEST(FillScriptTest, LettersAreConsumedAndTheLastRepeats) {
  // The last pattern has more letters than are drawn, so its F must not turn up early.
  const PatternCase cases[] = {
      {"F", "FFFFFFF"},   {"N", "NNNNNNN"},    {"NF", "NFFFFFF"},        {"FN", "FNNNNNN"},
      {"NNF", "NNFFFFF"}, {"FEDN", "FEDNNNN"}, {"DDDDDDDDF", "DDDDDDD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    FillScript script;
    ASSERT_TRUE(script.set("unit", c.pattern));
    EXPECT_EQ(take(script, "unit", 7), c.first_seven);
  }
}

TEST(FillScriptTest, DefaultFillsEverything) {
  FillScript script;
  EXPECT_EQ(take(script, "a", 3), "FFF");
}

TEST(FillScriptTest, AnyPatternRunsPerUnitAndOwnPatternsWin) {
  FillScript script;
  ASSERT_TRUE(script.set("*", "NF"));
  ASSERT_TRUE(script.set("own", "NNNF"));
  EXPECT_EQ(take(script, "a", 1), "N");
  EXPECT_EQ(take(script, "b", 2), "NF");  // b starts its own run through "*"
  // The first draw for "a" took the N, and b's draws in between did not move a's place.
  EXPECT_EQ(take(script, "a", 2), "FF");
  EXPECT_EQ(take(script, "own", 5), "NNNFF");
}

TEST(FillScriptTest, SettingAPatternStartsItAgain) {
  FillScript script;
  ASSERT_TRUE(script.set("u", "NF"));
  EXPECT_EQ(take(script, "u", 3), "NFF");
  ASSERT_TRUE(script.set("u", "NF"));
  EXPECT_EQ(take(script, "u", 2), "NF");
  ASSERT_TRUE(script.set("*", "EN"));
  EXPECT_EQ(take(script, "v", 1), "E");
  // Setting "*" again also restarts units that run through it: without that, v would go on with
  // "NN".
  ASSERT_TRUE(script.set("*", "EN"));
  EXPECT_EQ(take(script, "v", 2), "EN");
  EXPECT_EQ(take(script, "u", 1), "F");  // a unit's own pattern ignores "*"
}

TEST(FillScriptTest, RejectsBadPatternsAndKeepsTheOldOne) {
  FillScript script;
  ASSERT_TRUE(script.set("u", "N"));
  // "*" is accepted as a unit name, but it is no letter of a pattern.
  for (const char* bad : {"", "f", "FX", "F N", "*"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(script.set("u", bad));
    EXPECT_FALSE(script.set("*", bad));
  }
  EXPECT_EQ(take(script, "u", 2), "NN");
  EXPECT_EQ(take(script, "other", 1), "F");
}

}  // namespace
}  // namespace adsdk
