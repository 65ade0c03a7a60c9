#include "fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/ad_report.h"
#include "app/program.h"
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
    app::Program::declare_settings(s);
    return s;
  }();
  static const engine::Settings defaults(schema);
  engine::Settings settings(schema);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!settings.load_text(text, "fuzz.toml")) {
    // A rejected document changes nothing.
    if (settings.get_int("menu.coin_pack") != defaults.get_int("menu.coin_pack") ||
        settings.get_float("simulator.latency_seconds") !=
            defaults.get_float("simulator.latency_seconds") ||
        settings.get_string("menu.privacy_url") != defaults.get_string("menu.privacy_url"))
      __builtin_trap();
    return 0;
  }
  // An accepted one holds only numbers within their ranges.
  for (const auto& [key, def] : schema.defaults()) {
    const engine::SettingRange* range = schema.range(key);
    if (!range) continue;
    const double v = std::holds_alternative<double>(def)
                         ? settings.get_float(key)
                         : static_cast<double>(settings.get_int(key));
    if (!(v >= range->min && v <= range->max)) __builtin_trap();
  }
  return 0;
}

namespace {

// What every opened store must do, however odd the file it came from.
void exercise(engine::PrefStore& store) {
  store.set_int("TotalCoins", 7);
  if (store.get_int("TotalCoins") != 7) __builtin_trap();
  if (store.update_int("TotalCoins", [](std::int32_t c) { return c + 1; }) != 8) __builtin_trap();
  if (store.get_int("TotalCoins") != 8) __builtin_trap();
  store.set_string("PlayerName", "fuzz");
  if (store.get_string("PlayerName") != "fuzz" || !store.has("PlayerName")) __builtin_trap();
  store.get_float("Sound");
  store.entries();
}

}  // namespace

int store_image(const std::uint8_t* data, std::size_t size) {
  auto opened =
      engine::open_store_image(std::string_view(reinterpret_cast<const char*>(data), size));
  if (opened) exercise(**opened);
  return 0;
}

int store_open(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // Memory-backed when the machine has it: the file system calls are the cost of this target.
  std::error_code shm_ec;
  const fs::path base =
      fs::is_directory("/dev/shm", shm_ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path dir = base / ("truckgame-fuzz-" + std::to_string(::getpid()));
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
  if (auto r = engine::open_sqlite_store(file.string())) exercise(**r);
  engine::Log::remove_sink(id);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}

int report_log(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::vector<app::ReportInput> logs = {{"fuzz.log", std::string(bytes.substr(0, nul))}};
  auto records = nul == std::string_view::npos ? engine::Expected<std::vector<app::AdRecords>>(
                                                     std::vector<app::AdRecords>{})
                                               : app::parse_ad_records(bytes.substr(nul + 1));
  const bool with_records = nul != std::string_view::npos && records.ok();
  auto report = app::build_report(logs, with_records ? &records.value() : nullptr);
  if (!report.ok()) return 0;
  // The figures hold together whatever the lines were, and the page is whole.
  for (const app::FigureRow& row : report->rows) {
    const app::TierFigures& f = row.figures;
    if (f.requests < 0 || f.fills < 0 || f.no_fills < 0 || f.shows < 0) __builtin_trap();
    if (auto rate = f.fill_rate(); rate && (*rate < 0 || *rate > 1)) __builtin_trap();
    if (auto p95 = f.p95_latency(), mean = f.mean_latency(); p95.has_value() != mean.has_value()) __builtin_trap();
  }
  for (const app::SessionReport& s : report->sessions)
    if (!(s.longest_without_full_screen() >= 0)) __builtin_trap();
  static_cast<void>(app::report_text(*report));
  const std::string html = app::report_html(*report, "fuzz");
  if (!html.ends_with("</html>\n")) __builtin_trap();
  return 0;
}

}  // namespace fuzz
