// The program's own settings: every number has a range, and a file that breaks one stops the
// program with an error naming the key and the range.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"

namespace app {
namespace {

TEST(ProgramSettings, EveryNumberHasItsRange) {
  engine::SettingsSchema schema;
  Program::declare_settings(schema);
  int numbers = 0;
  for (const auto& [key, def] : schema.defaults()) {
    if (!std::holds_alternative<std::int64_t>(def) && !std::holds_alternative<double>(def))
      continue;
    ++numbers;
    EXPECT_NE(schema.range(key), nullptr) << key;
  }
  EXPECT_GT(numbers, 0);
}

TEST(ProgramSettings, AValueOutOfItsRangeStopsTheProgramNamingKeyAndRange) {
  struct Case {
    const char* section;
    const char* line;
    const char* error;  // after "FILE: "
  };
  const Case cases[] = {
      {"simulator", "latency_seconds = nan",
       "key 'simulator.latency_seconds' must be within 0 to 3600, not nan"},
      {"simulator", "latency_seconds = inf",
       "key 'simulator.latency_seconds' must be within 0 to 3600, not inf"},
      {"simulator", "latency_seconds = -0.5",
       "key 'simulator.latency_seconds' must be within 0 to 3600, not -0.5"},
      {"menu2", "Vehicle2_Price = -500",
       "key 'menu.Vehicle2_Price' must be within 0 to 2147483647, not -500"},
      {"ads2", "loading_overlay_seconds = -1",
       "key 'ads.loading_overlay_seconds' must be within 0 to 60, not -1"},
      {"ads2", "loading_overlay_seconds = 1e9",
       "key 'ads.loading_overlay_seconds' must be within 0 to 60, not 1e+09"},
      {"menu2", "coin_pack = 99999999999999",
       "key 'menu.coin_pack' must be within -2147483648 to 2147483647, not 99999999999999"},
  };
  const std::string path =
      ::testing::TempDir() + "program-settings-" + std::to_string(getpid()) + ".toml";
  for (const Case& c : cases) {
    // Dotted keys at the top, so the shipped sections need not be repeated.
    std::string section = c.section;
    if (section.ends_with("2")) section.pop_back();
    std::ofstream(path) << section << "." << c.line << "\n";
    ProgramOptions o;
    o.config_path = path;
    auto created = Program::create(o);
    EXPECT_FALSE(created.ok()) << c.line;
    if (created.ok()) continue;
    EXPECT_EQ(created.message(), path + ": " + c.error) << c.line;
    EXPECT_EQ(created.kind(), engine::ErrorKind::kInvalidArgument) << c.line;
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace app
