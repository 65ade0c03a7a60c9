#include "engine/store_aside.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWal = "-wal";
constexpr const char* kShm = "-shm";

std::string utc_stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

bool taken(const std::string& name) {
  return exists(name) || exists(name + kWal) || exists(name + kShm);
}

}  // namespace

Sidecars sidecars_present(const std::string& path) {
  return {exists(path + kWal), exists(path + kShm)};
}

// Opening a WAL database creates an empty -wal and an -shm index; those hold nothing.
void remove_created_sidecars(const std::string& path, const Sidecars& before) {
  std::error_code ec;
  if (!before.wal && exists(path + kWal) && fs::file_size(path + kWal, ec) == 0)
    fs::remove(path + kWal, ec);
  if (!before.shm && exists(path + kShm)) fs::remove(path + kShm, ec);
}

Expected<std::string> move_store_aside(const std::string& path) {
  const std::string base = path + ".corrupt-" + utc_stamp();
  std::string aside = base;
  for (int n = 1; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return make_error(ErrorKind::kIo, ec.message());
  // A stale WAL left beside a fresh file would be replayed into it, so it must go too; the pair
  // keeps its names so that the file moved aside still opens with its last writes.
  for (const char* suffix : {kWal, kShm}) {
    if (!exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
      return make_error(ErrorKind::kIo, "moved the file to " + aside + " but not its " + suffix +
                                            " file: " + ec.message());
    }
  }
  return aside;
}

}  // namespace engine
