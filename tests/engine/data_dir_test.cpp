// The installed program's data folder is found from the binary's own place: share/truckgame
// beside its bin folder, holding the settings; nothing else counts.
#include "engine/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DataDir, FoundBesideTheBinFolderOnlyWhenItHoldsTheSettings) {
  const fs::path root = fs::temp_directory_path() / ("data_dir_test." + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "prefix/bin");
  fs::create_directories(root / "prefix/share/truckgame/config");
  std::ofstream(root / "prefix/share/truckgame/config/game.toml") << "\n";
  fs::create_directories(root / "empty/bin");
  fs::create_directories(root / "empty/share/truckgame");  // a folder, but no settings in it
  fs::create_directories(root / "build/debug");

  struct Case {
    fs::path binary;
    bool found;
  };
  for (const Case& c :
       {Case{root / "prefix/bin/truckgame", true}, Case{root / "empty/bin/truckgame", false},
        Case{root / "build/debug/truckgame", false}}) {
    const auto dir = engine::installed_data_dir_for(c.binary);
    EXPECT_EQ(dir.has_value(), c.found) << c.binary;
    if (dir && c.found) {
      EXPECT_EQ(*dir, fs::canonical(root / "prefix/share/truckgame"));
    }
  }
  // The test binary itself lives in a build tree.
  EXPECT_FALSE(engine::installed_data_dir().has_value());
  fs::remove_all(root);
}

}  // namespace
