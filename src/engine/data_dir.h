#pragma once
// Where an installed program keeps its files: share/truckgame beside the bin folder that holds the
// running binary (`<prefix>/bin/truckgame` reads `<prefix>/share/truckgame`), wherever the prefix
// is and whatever the working directory. A binary run from its build tree has none.
#include <filesystem>
#include <optional>

namespace engine {

// The installed data folder of the running binary, when there is one.
std::optional<std::filesystem::path> installed_data_dir();
// The same for a binary at `binary` (tests ask about other places).
std::optional<std::filesystem::path> installed_data_dir_for(const std::filesystem::path& binary);

}  // namespace engine
