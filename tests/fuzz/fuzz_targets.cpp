#include "fuzz_targets.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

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
  settings = defaults;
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

namespace {

// Every line reaches the log as one line, whatever the file held; nothing is kept.
class OneLineSink final : public engine::LogSink {
 public:
  void write(const engine::LogLine& line) override {
    if (engine::format_log_line(line).find('\n') != std::string::npos) __builtin_trap();
  }
};

// One directory for the whole run, memory-backed when the machine has it: the file system calls
// are the cost of this target, so the harness adds as few as it can to those of the open itself.
class StoreDir {
 public:
  StoreDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // libFuzzer ends with _Exit, so no destructor removes a finished run's directory: the next
    // run removes those whose process is gone.
    constexpr std::string_view kPrefix = "truckgame-fuzz-";
    for (const auto& e : fs::directory_iterator(base, ec)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with(kPrefix)) continue;
      pid_t pid = 0;
      const char* end = name.data() + name.size();
      const auto [at, err] = std::from_chars(name.data() + kPrefix.size(), end, pid);
      if (err != std::errc() || at != end || pid <= 0) continue;
      if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    dir_ = (base / (std::string(kPrefix) + std::to_string(::getpid()))).string();
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_);
    file_ = dir_ + "/prefs.sqlite3";
  }
  ~StoreDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& file() const { return file_; }

  // The bytes as the store file, over the last input's: one open, write and close.
  void write(const std::uint8_t* data, std::size_t size) const {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) __builtin_trap();
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd, data + done, size - done);
      if (n <= 0) __builtin_trap();
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

  // Everything the open left beside the file (a WAL, its index, a file moved aside), so that the
  // next input meets the same directory.
  void clear_beside() const {
    DIR* d = ::opendir(dir_.c_str());
    if (!d) __builtin_trap();
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name == "." || name == ".." || name == "prefs.sqlite3") continue;
      ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
  }

 private:
  std::string dir_;
  std::string file_;
};

}  // namespace

int store_open(const std::uint8_t* data, std::size_t size) {
  static const StoreDir dir;
  static const auto sink = std::make_shared<OneLineSink>();
  dir.write(data, size);
  // The store either opens (moving a bad file aside) and then works, or reports why not.
  const int id = engine::Log::add_sink(sink);
  // The store closes inside the if, while the sink still listens to its closing lines.
  if (auto r = engine::open_sqlite_store(dir.file())) exercise(**r);
  engine::Log::remove_sink(id);
  dir.clear_beside();
  return 0;
}

int report_log(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::vector<app::ReportInput> logs = {{"fuzz.log", std::string(bytes.substr(0, nul))}};
  auto records = nul == std::string_view::npos
                     ? engine::Expected<std::vector<app::AdRecords>>(std::vector<app::AdRecords>{})
                     : app::parse_ad_records(bytes.substr(nul + 1));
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
