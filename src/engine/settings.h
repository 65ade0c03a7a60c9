#pragma once
// Settings of the scenes (config/game.toml): prices, URLs, ad switches, production ad unit ids,
// simulator defaults. Every key is declared in a schema with its type and default, and a number
// with the range it may take; a file with an unknown key, a value of the wrong type or a number
// out of its range is rejected with an error naming the key. Floats are always finite.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/status.h"

namespace engine {

using SettingValue =
    std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

// The values a number setting may take, both ends included.
struct SettingRange {
  double min = 0;
  double max = 0;
};

class SettingsSchema {
 public:
  // Keys are dotted TOML paths ("menu.privacy_url"). Declaring a key twice, a range on a key that
  // is not a number, or a default outside its range stops the program.
  void add(const std::string& key, SettingValue default_value, std::string help = {},
           std::optional<SettingRange> range = std::nullopt);
  const SettingValue* find(const std::string& key) const;
  // The key's range; null for a number declared without one (then any finite value).
  const SettingRange* range(const std::string& key) const;
  const std::map<std::string, SettingValue>& defaults() const { return defaults_; }

 private:
  std::map<std::string, SettingValue> defaults_;
  std::map<std::string, std::string> help_;
  std::map<std::string, SettingRange> ranges_;
};

class Settings {
 public:
  Settings() = default;
  explicit Settings(const SettingsSchema& schema);

  // Parses TOML text against the schema; on failure returns an invalid-argument error
  // ("config/game.toml: unknown key 'menu.foo'") and leaves the settings unchanged. Keys the text
  // leaves out keep their values. Text larger or nested deeper than toml_limits.h allows is
  // refused before it is parsed. A file that cannot be opened is not-found or i/o.
  Status load_text(const std::string& text, const std::string& source_name);
  Status load_file(const std::string& path);

  // Reading a key that the schema does not declare asserts: it is a programmer error.
  bool get_bool(const std::string& key) const;
  std::int64_t get_int(const std::string& key) const;
  double get_float(const std::string& key) const;
  const std::string& get_string(const std::string& key) const;
  const std::vector<std::string>& get_string_list(const std::string& key) const;

  // Overrides a value at run time (scenario runner, tests); false when the key is unknown, the
  // text does not parse as the key's type or the number is outside the key's range. Booleans are
  // true/false/1/0; a string list is comma-separated, each item trimmed of spaces ("" is the empty
  // list).
  bool set_from_text(const std::string& key, const std::string& text);

 private:
  const SettingValue& value(const std::string& key) const;
  const SettingsSchema* schema_ = nullptr;
  std::map<std::string, SettingValue> values_;
};

}  // namespace engine
