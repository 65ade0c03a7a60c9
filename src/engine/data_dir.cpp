#include "engine/data_dir.h"

#include <system_error>

#ifndef TG_DATA_FROM_BIN
// The install rules set it from the install layout; this is their default.
#define TG_DATA_FROM_BIN "../share/truckgame"
#endif

namespace engine {

std::optional<std::filesystem::path> installed_data_dir_for(const std::filesystem::path& binary) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(binary.parent_path() / TG_DATA_FROM_BIN, ec);
  // The settings file is what makes the folder ours: a stray share/truckgame is not enough.
  if (ec || !fs::is_regular_file(dir / "config" / "game.toml", ec)) return std::nullopt;
  return dir;
}

std::optional<std::filesystem::path> installed_data_dir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return installed_data_dir_for(self);
}

}  // namespace engine
