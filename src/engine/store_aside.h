#pragma once
// Moving a store file that cannot be used out of the way, together with its SQLite WAL sidecars,
// so that a fresh store can start at its path and nothing is ever overwritten.
#include <string>

#include "engine/status.h"

namespace engine {

struct Sidecars {
  bool wal = false;  // "<path>-wal"
  bool shm = false;  // "<path>-shm"
};

Sidecars sidecars_present(const std::string& path);

// Removes the sidecars that opening the file to check it created (absent in `before`; a -wal only
// when it is empty), so that a failed check leaves the directory as it found it.
void remove_created_sidecars(const std::string& path, const Sidecars& before);

// Renames the file and its sidecars to "<path>.corrupt-<UTC time, 20261222T205500Z>", with "-1",
// "-2"... added when that name is taken, and returns the new name; an i/o error when it cannot.
Expected<std::string> move_store_aside(const std::string& path);

}  // namespace engine
