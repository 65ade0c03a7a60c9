#pragma once
// The saved state: a typed key-value store (32-bit ints, 32-bit floats, strings). An absent key,
// or a key stored with another type than asked for, reads as the caller's default.
//
// The SQLite store writes each set through to its file before the set returns, so a process
// that dies right after it (a crash, SIGKILL) loses nothing. It does not wait for the disk on
// each set (WAL with synchronous=NORMAL): a power cut or an operating-system crash may lose the
// last sets before it, though the store still opens whole with the ones before those. The memory
// store keeps nothing past the process.
//
// A set that cannot be written (a full disk, a database another program holds locked, a damaged
// file) does not lose the value: the store keeps it in memory, every read sees it, and the next
// set writes it again together with everything else still held, as does flush(). The game's own
// operations never check a set (they have nothing to do about it); the program does, through
// save_status(), which stays an error for as long as anything is held, so that it can tell the
// player once and never report progress as saved when it is not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/status.h"

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual std::int32_t get_int(std::string_view key, std::int32_t def = 0) = 0;
  virtual float get_float(std::string_view key, float def = 0.0f) = 0;
  virtual std::string get_string(std::string_view key, std::string_view def = {}) = 0;
  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
  virtual bool has(std::string_view key) = 0;
  // Every entry, sorted by key (for dumps and checks).
  virtual std::vector<PrefEntry> entries() = 0;

  // Read-modify-write of one int in one transaction, so that nothing can write the key between
  // the read and the write: `change` gets the stored int (or `def`) and returns the new value,
  // which is stored and returned.
  virtual std::int32_t update_int(std::string_view key,
                                  const std::function<std::int32_t(std::int32_t)>& change,
                                  std::int32_t def = 0) = 0;

  // Success when every set so far is saved; otherwise why the last attempt to save failed.
  virtual const Status& save_status() const = 0;
  // Writes again whatever a failed set left in memory; the new save_status().
  virtual Status flush() = 0;
};

std::unique_ptr<PrefStore> make_memory_store();

// Opens (creating if needed) the SQLite store at `path`. A file that fails SQLite's full integrity
// check or is not a store is moved aside to "<path>.corrupt-<UTC time>" with one error line in the
// log, and a fresh store starts in its place. A location that cannot be written is an error (i/o;
// invalid argument for an empty path or a directory), not a crash, and so is a store that another
// process has open (busy, see store_lock.h). A store whose table an older version made is rebuilt
// in one transaction, keeping every row.
Expected<std::unique_ptr<PrefStore>> open_sqlite_store(const std::string& path);

// Opens the bytes of a store file held in memory, with the same checks as open_sqlite_store (an
// image has no WAL beside it, so its header's WAL mark reads as a rollback journal); nothing is
// moved aside: an image that fails them is an error. Its writes change only the memory.
Expected<std::unique_ptr<PrefStore>> open_store_image(std::string_view bytes);

// $XDG_DATA_HOME/truckgame/prefs.sqlite3, or ~/.local/share/truckgame/prefs.sqlite3.
std::string default_store_path();

}  // namespace engine
