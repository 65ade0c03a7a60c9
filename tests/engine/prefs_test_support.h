#pragma once
// What the store tests share: a scratch directory with a log capture, and a table of keys and
// values that a store building SQL text, losing bits or mishandling bytes would get wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"

namespace engine::test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL through a connection of its own, as another process would see the file.
inline void raw_exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// A fresh directory per test, and a capture of the error lines written meanwhile.
class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;  // one program runs the tests one after another
    dir_ = fs::path(::testing::TempDir()) /
           ("prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sink_id_ = Log::add_sink(capture_);
  }
  void TearDown() override {
    Log::remove_sink(sink_id_);
    // Cases that take write permission away must not leave the directory behind.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }

  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const LogLine& l : capture_->lines())
      if (l.level == LogLevel::kError) out.push_back(l.text);
    return out;
  }

  std::unique_ptr<PrefStore> open_ok(const std::string& path) {
    Expected<std::unique_ptr<PrefStore>> r = open_sqlite_store(path);
    EXPECT_TRUE(r.ok()) << r.message();
    return r ? std::move(r).value() : nullptr;
  }

  std::string store_path() const { return (dir_ / "prefs.sqlite3").string(); }

  fs::path dir_;
  std::shared_ptr<CaptureSink> capture_ = std::make_shared<CaptureSink>();
  int sink_id_ = 0;
};

// Floats compare by bits (so -0.0 differs from 0.0), except that any NaN matches any NaN.
inline bool same_value(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
  }
  return a == b;
}

inline std::string describe(const PrefValue& v) {
  std::ostringstream out;
  std::visit([&](const auto& x) { out << x; }, v);
  return out.str().substr(0, 40);
}

struct ValueCase {
  std::string key;
  PrefValue value;
};

inline const std::vector<ValueCase>& value_cases() {
  static const std::vector<ValueCase> cases = {
      {"zero", std::int32_t{0}},
      {"minus_one", std::int32_t{-1}},
      {"int_min", std::numeric_limits<std::int32_t>::min()},
      {"int_max", std::numeric_limits<std::int32_t>::max()},
      {"float_zero", 0.0f},
      {"float_minus_zero", -0.0f},
      {"float_fraction", -3.14159f},
      {"float_max", std::numeric_limits<float>::max()},
      {"float_lowest", std::numeric_limits<float>::lowest()},
      {"float_denormal", std::numeric_limits<float>::denorm_min()},
      {"float_inf", std::numeric_limits<float>::infinity()},
      {"float_minus_inf", -std::numeric_limits<float>::infinity()},
      {"float_nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty_string", std::string()},
      {"unicode", std::string("Grüße, 货车 🚚")},
      {"long_string", std::string(1 << 20, 'x') + "end"},
      {"sql_in_value", std::string("'); DROP TABLE prefs; --")},
      {"", std::string("empty key")},
      {"it's", std::int32_t{1}},
      {"say \"hi\"", std::int32_t{2}},
      {"a;b; DROP TABLE prefs;", std::int32_t{3}},
      {"ключ", 2.5f},
  };
  return cases;
}

inline void set_value(PrefStore& s, const ValueCase& c) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) s.set_int(c.key, v);
        if constexpr (std::is_same_v<T, float>) s.set_float(c.key, v);
        if constexpr (std::is_same_v<T, std::string>) s.set_string(c.key, v);
      },
      c.value);
}

// Reads a key back with the getter of the given value's type, with a default that differs from it.
inline PrefValue get_like(PrefStore& s, const std::string& key, const PrefValue& like) {
  switch (like.index()) {
    case 0:
      return s.get_int(key, 12345);
    case 1:
      return s.get_float(key, 12345.0f);
    default:
      return s.get_string(key, "<default>");
  }
}

inline void expect_all_values(PrefStore& s) {
  for (const ValueCase& c : value_cases()) {
    EXPECT_TRUE(s.has(c.key)) << c.key;
    const PrefValue got = get_like(s, c.key, c.value);
    EXPECT_TRUE(same_value(got, c.value))
        << "key '" << c.key << "': got " << describe(got) << ", want " << describe(c.value);
  }
  std::vector<ValueCase> sorted = value_cases();
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
  const std::vector<PrefEntry> entries = s.entries();
  ASSERT_EQ(entries.size(), sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(entries[i].key, sorted[i].key);
    EXPECT_TRUE(same_value(entries[i].value, sorted[i].value)) << sorted[i].key;
  }
}

}  // namespace engine::test
