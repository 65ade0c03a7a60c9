#include "fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/scenario_parser.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/settings.h"

namespace fuzz {

int scenario_parser(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  app::ParseResult r = app::parse_scenario(text);
  // Every command has at least its word, and lines only grow.
  int last = 0;
  for (const auto& c : r.commands) {
    if (c.args.empty() || c.line <= last) __builtin_trap();
    last = c.line;
  }
  return 0;
}

int settings_loader(const std::uint8_t* data, std::size_t size) {
  static const engine::SettingsSchema schema = [] {
    engine::SettingsSchema s;
    s.add("a.flag", false);
    s.add("a.count", std::int64_t{3});
    s.add("a.ratio", 0.5);
    s.add("b.name", std::string("x"));
    s.add("b.list", std::vector<std::string>{});
    return s;
  }();
  engine::Settings settings(schema);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (settings.load_text(text, "fuzz.toml")) {
    // A rejected document changes nothing.
    if (settings.get_int("a.count") != 3 || settings.get_string("b.name") != "x") __builtin_trap();
  }
  return 0;
}

int store_open(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("truckgame-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.sqlite3";
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The store either opens (moving a bad file aside) and then works, or reports why not.
  auto sink = std::make_shared<engine::CaptureSink>();
  const int id = engine::Log::add_sink(sink);
  engine::StoreOpenResult r = engine::open_sqlite_store(file.string());
  if (r.store) {
    r.store->set_int("TotalCoins", 7);
    if (r.store->get_int("TotalCoins") != 7) __builtin_trap();
    r.store->entries();
  }
  r.store.reset();
  engine::Log::remove_sink(id);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}

}  // namespace fuzz
