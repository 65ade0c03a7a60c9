/*
 * Runs one set of parameterized tests over two PrefStore implementations, one held in memory and
 * one kept in an SQLite file. Each StoreKind carries a function that opens its store. SetUp calls
 * it once the base fixture has prepared a scratch directory and log capture, and the test bodies
 * then see just the PrefStore interface through store_. A behaviour asserted here therefore has to
 * hold for both.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs_test_support.h"

namespace engine::test {
namespace {

// The contract both stores keep, run over each.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefStore>(const std::string& path)> open;
};
// googletest finds this by argument-dependent lookup and prints the store's name as the parameter.
void PrintTo(const StoreKind& k, std::ostream* os) {
  *os << k.name;
}

class BothStores : public PrefsFixture, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override {
    // Must come first: store_path() is built from dir_, which the base SetUp fills in.
    PrefsFixture::SetUp();
    store_ = GetParam().open(store_path());
    ASSERT_TRUE(store_);
  }
  std::unique_ptr<PrefStore> store_;
};

TEST_P(BothStores, RoundTripsEveryTypeAndAwkwardKeys) {
  for (const ValueCase& c : value_cases()) set_value(*store_, c);
  expect_all_values(*store_);
  EXPECT_TRUE(errors().empty());
}

TEST_P(BothStores, AbsentKeysReadAsTheDefault) {
  store_->set_int("other", 5);
  EXPECT_FALSE(store_->has("absent"));
  EXPECT_EQ(store_->get_int("absent"), 0);
  EXPECT_EQ(store_->get_int("absent", -9), -9);
  EXPECT_EQ(store_->get_float("absent"), 0.0f);
  EXPECT_EQ(store_->get_float("absent", 2.5f), 2.5f);
  EXPECT_EQ(store_->get_string("absent"), "");
  EXPECT_EQ(store_->get_string("absent", "dflt"), "dflt");
}

TEST_P(BothStores, ReadingAnotherTypeThanStoredGivesTheDefault) {
  const ValueCase stored[] = {{"i", std::int32_t{7}}, {"f", 7.5f}, {"s", std::string("7")}};
  for (const ValueCase& c : stored) set_value(*store_, c);
  for (const ValueCase& c : stored) {
    for (const ValueCase& as : stored) {
      const PrefValue got = get_like(*store_, c.key, as.value);
      // A matching type returns the stored value. Otherwise the expected result is the getter's
      // own default, obtained by reading the missing key "none": "i" read as a string gives
      // "<default>".
      const PrefValue want =
          c.value.index() == as.value.index() ? c.value : get_like(*store_, "none", as.value);
      EXPECT_TRUE(same_value(got, want)) << c.key << " read as type " << as.value.index();
    }
  }
}

TEST_P(BothStores, SetReplacesValueAndType) {
  store_->set_int("k", 5);
  store_->set_string("k", "five");
  EXPECT_EQ(store_->get_int("k", -1), -1);
  EXPECT_EQ(store_->get_string("k"), "five");
  store_->set_float("k", 0.5f);
  EXPECT_EQ(store_->get_string("k", "gone"), "gone");
  EXPECT_EQ(store_->get_float("k"), 0.5f);
  ASSERT_EQ(store_->entries().size(), 1u);
}

TEST_P(BothStores, EntriesAreSortedByKeyBytes) {
  // "a b" sorts before "aa" because a space (0x20) is below 'a' (0x61), and 0xc3 comes last only
  // if bytes compare as unsigned.
  for (const char* key : {"b", "a", "B", "aa", "\xc3\xa4", "a b", "_"}) store_->set_int(key, 1);
  std::vector<std::string> keys;
  for (const PrefEntry& e : store_->entries()) keys.push_back(e.key);
  const std::vector<std::string> want = {"B", "_", "a", "a b", "aa", "b", "\xc3\xa4"};
  EXPECT_EQ(keys, want);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, BothStores,
    ::testing::Values(StoreKind{"memory", [](const std::string&) { return make_memory_store(); }},
                      StoreKind{"sqlite",
                                [](const std::string& path) -> std::unique_ptr<PrefStore> {
                                  auto opened = open_sqlite_store(path);
                                  // A failed open becomes null, which the ASSERT_TRUE in SetUp
                                  // reports.
                                  return opened ? std::move(opened).value() : nullptr;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
