// Replays every saved fuzz input (seeds and any crash found) through the fuzzers' entry points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

// Runs all files of one corpus folder in the same process, so statics inside an entry point carry
// over from one file to the next. A broken rule in an entry point traps and ends the whole test
// program, so later files and tests do not run. A missing folder makes directory_iterator throw.
void replay(const char* name, Entry entry) {
  const auto dir = std::filesystem::path(TG_TEST_DIR) / "fuzz" / "corpus" / name;
  int n = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(f.path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(f.path().string());
    EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    ++n;
  }
  // Without this count an empty folder would pass with nothing replayed.
  EXPECT_GT(n, 0) << "no corpus for " << name;
}

TEST(FuzzCorpus, ScenarioParser) {
  replay("scenario_parser", fuzz::scenario_parser);
}
TEST(FuzzCorpus, SettingsLoader) {
  replay("settings_loader", fuzz::settings_loader);
}
TEST(FuzzCorpus, StoreImage) {
  replay("store_image", fuzz::store_image);
}
TEST(FuzzCorpus, StoreOpen) {
  replay("store_open", fuzz::store_open);
}
TEST(FuzzCorpus, ReportLog) {
  replay("report_log", fuzz::report_log);
}

}  // namespace
