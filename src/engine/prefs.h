#pragma once
// The saved state: a typed key-value store (32-bit ints, 32-bit floats, strings). An absent key,
// or a key stored with another type than asked for, reads as the caller's default. Every set is
// durable when it returns (write-through), so a crash right after it loses nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
};

std::unique_ptr<PrefStore> make_memory_store();

struct StoreOpenResult {
  std::unique_ptr<PrefStore> store;  // null when the store cannot be used at all
  std::string error;                 // why, when store is null
};

// Opens (creating if needed) the SQLite store at `path`. A file that is not a readable store is
// moved aside to "<path>.corrupt-<UTC time>" with one error line in the log, and a fresh store
// starts in its place. A location that cannot be written is an error, not a crash.
StoreOpenResult open_sqlite_store(const std::string& path);

// $XDG_DATA_HOME/truckgame/prefs.sqlite3, or ~/.local/share/truckgame/prefs.sqlite3.
std::string default_store_path();

}  // namespace engine
