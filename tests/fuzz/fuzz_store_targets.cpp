// The store's targets, apart from the others so that their binaries link the engine alone: every
// coverage counter the fuzzer walks after each input is then one the store can reach.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/prefs.h"
#include "fuzz_targets.h"

namespace fuzz {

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

}  // namespace fuzz
