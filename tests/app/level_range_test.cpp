// `--levels`: one level or a range, one or two digits a number, within 1-15; anything else on the
// line is refused with the text it was given.
#include <gtest/gtest.h>

#include <string>

#include "app/cli_args.h"

namespace app {
namespace {

struct LevelsCase {
  const char* text;
  int first, last;  // 0, 0: refused
};

class LevelsTest : public testing::TestWithParam<LevelsCase> {};

TEST_P(LevelsTest, ReadsTheRangeOrRefusesIt) {
  const LevelsCase& c = GetParam();
  const auto r = parse_levels(c.text);
  if (c.first == 0) {
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.status().message(),
              std::string("--levels takes N or A-B within 1-15, got '") + c.text + "'");
    return;
  }
  ASSERT_TRUE(r) << c.text << ": " << r.status().message();
  EXPECT_EQ(r->first, c.first) << c.text;
  EXPECT_EQ(r->last, c.last) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LevelsTest,
    testing::Values(LevelsCase{"7", 7, 7}, LevelsCase{"1-15", 1, 15}, LevelsCase{"15", 15, 15},
                    LevelsCase{"07", 7, 7}, LevelsCase{"3-03", 3, 3}, LevelsCase{"1-1", 1, 1},
                    // Out of range or reversed.
                    LevelsCase{"0", 0, 0}, LevelsCase{"16", 0, 0}, LevelsCase{"9-2", 0, 0},
                    LevelsCase{"0-3", 0, 0}, LevelsCase{"14-16", 0, 0},
                    // Not the form: three digits, a dangling dash, signs, spaces, a second range.
                    LevelsCase{"", 0, 0}, LevelsCase{"001", 0, 0}, LevelsCase{"1-015", 0, 0},
                    LevelsCase{"1-", 0, 0}, LevelsCase{"-3", 0, 0}, LevelsCase{"+3", 0, 0},
                    LevelsCase{" 3", 0, 0}, LevelsCase{"3 ", 0, 0}, LevelsCase{"1--2", 0, 0},
                    LevelsCase{"1-2-3", 0, 0}, LevelsCase{"3-4junk", 0, 0},
                    LevelsCase{"1,2", 0, 0}));

}  // namespace
}  // namespace app
