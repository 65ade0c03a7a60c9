/*
 * Turns raw fuzz bytes into input for the scenario parser, the settings loader and the ad report
 * builder, and traps when a result breaks a rule that must hold for any input. Rejected input is a
 * normal outcome and returns 0. The scenario and report functions carry nothing from call to call,
 * while settings_loader reuses static objects and must leave them at the defaults for the next
 * input.
 */
#include "fuzz_targets.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/ad_report.h"
#include "app/program.h"
#include "app/scenario_parser.h"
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
  // One object for the whole run, back at the defaults before each input: building it anew copied
  // every default for every input.
  static engine::Settings settings(schema);
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!settings.load_text(text, "fuzz.toml")) {
    // A rejected document changes nothing: every key still holds its default.
    for (const auto& [key, def] : schema.defaults()) {
      const bool same = std::visit(
          [&, &key = key](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, bool>) return settings.get_bool(key) == d;
            if constexpr (std::is_same_v<T, std::int64_t>) return settings.get_int(key) == d;
            if constexpr (std::is_same_v<T, double>) return settings.get_float(key) == d;
            if constexpr (std::is_same_v<T, std::string>) return settings.get_string(key) == d;
            if constexpr (std::is_same_v<T, std::vector<std::string>>)
              return settings.get_string_list(key) == d;
          },
          def);
      if (!same) __builtin_trap();
    }
    // No reset is needed on this path, as the loop has just found every key at its default.
    return 0;
  }
  // An accepted one holds only numbers within their ranges.
  for (const auto& [key, def] : schema.defaults()) {
    const engine::SettingRange* range = schema.range(key);
    if (!range) continue;
    const double v = std::holds_alternative<double>(def)
                         ? settings.get_float(key)
                         : static_cast<double>(settings.get_int(key));
    // The negated form also traps on NaN, which fails both comparisons; testing v < min or v > max
    // would let it pass.
    if (!(v >= range->min && v <= range->max)) __builtin_trap();
  }
  settings = defaults;
  return 0;
}

int report_log(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  // The first zero byte splits the input: "ab", zero, "cd" gives the log "ab" and the records
  // "cd". With no zero byte, substr takes everything as the log.
  const std::vector<app::ReportInput> logs = {{"fuzz.log", std::string(bytes.substr(0, nul))}};
  auto records = nul == std::string_view::npos
                     ? engine::Expected<std::vector<app::AdRecords>>(std::vector<app::AdRecords>{})
                     : app::parse_ad_records(bytes.substr(nul + 1));
  // Records that fail to parse are dropped and the report is built from the log alone, as when
  // there are none.
  const bool with_records = nul != std::string_view::npos && records.ok();
  auto report = app::build_report(logs, with_records ? &records.value() : nullptr);
  if (!report.ok()) return 0;
  // The figures hold together whatever the lines were, and the page is whole.
  for (const app::FigureRow& row : report->rows) {
    const app::TierFigures& f = row.figures;
    if (f.requests < 0 || f.fills < 0 || f.no_fills < 0 || f.shows < 0) __builtin_trap();
    if (auto rate = f.fill_rate(); rate && (*rate < 0 || *rate > 1)) __builtin_trap();
    if (auto p95 = f.p95_latency(), mean = f.mean_latency(); p95.has_value() != mean.has_value())
      __builtin_trap();
  }
  for (const app::SessionReport& s : report->sessions)
    if (!(s.longest_without_full_screen() >= 0)) __builtin_trap();
  static_cast<void>(app::report_text(*report));
  const std::string html = app::report_html(*report, "fuzz");
  if (!html.ends_with("</html>\n")) __builtin_trap();
  return 0;
}

}  // namespace fuzz
