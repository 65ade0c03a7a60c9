#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/prefs.h"

namespace engine {
namespace {

constexpr const char* kStoreRelative = "truckgame/prefs.sqlite3";

std::string home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services and cron jobs may run without HOME; the password database still knows it.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string default_store_path() {
  // The base directory convention: a relative XDG_DATA_HOME is invalid and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return (std::filesystem::path(xdg) / kStoreRelative).string();
  }
  return (std::filesystem::path(home_dir()) / ".local/share" / kStoreRelative).string();
}

}  // namespace engine
