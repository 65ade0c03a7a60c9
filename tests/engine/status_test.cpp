/*
 * Checks that a result holds either a value or an error with its kind and message, and that the
 * error survives being passed up through another function.
 */
#include "engine/status.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

Expected<int> parse_small(int v) {
  if (v < 0) return make_error(ErrorKind::kInvalidArgument, "negative");
  return v * 2;
}

Status pass_up(int v) {
  auto r = parse_small(v);
  // Only the error crosses into the Status; on success the doubled value is dropped.
  if (!r) return r.error();
  return {};
}

TEST(Status, ValueOrErrorReachesTheCallerWithKindAndMessage) {
  auto good = parse_small(4);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 8);
  EXPECT_TRUE(good.status().ok());

  auto bad = parse_small(-1);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.kind(), ErrorKind::kInvalidArgument);
  EXPECT_EQ(bad.message(), "negative");

  EXPECT_TRUE(pass_up(1).ok());
  Status s = pass_up(-3);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.kind(), ErrorKind::kInvalidArgument);
  EXPECT_STREQ(error_kind_name(s.kind()), "invalid argument");
}

TEST(Status, HoldsMoveOnlyValues) {
  Expected<std::unique_ptr<int>> e = std::make_unique<int>(7);
  ASSERT_TRUE(e);
  // Calling value() on an rvalue lets the unique_ptr be moved out, since it cannot be copied.
  std::unique_ptr<int> taken = std::move(e).value();
  EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace engine
