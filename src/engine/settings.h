#pragma once
// Settings of the scenes (config/game.toml): prices, URLs, ad switches, production ad unit ids,
// simulator defaults. Every key is declared in a schema with its type and default; a file with an
// unknown key or a value of the wrong type is rejected with an error naming the key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

class SettingsSchema {
 public:
  // Keys are dotted TOML paths ("menu.privacy_url"). Declaring a key twice asserts.
  void add(const std::string& key, SettingValue default_value, std::string help = {});
  const SettingValue* find(const std::string& key) const;
  const std::map<std::string, SettingValue>& defaults() const { return defaults_; }

 private:
  std::map<std::string, SettingValue> defaults_;
  std::map<std::string, std::string> help_;
};

class Settings {
 public:
  Settings() = default;
  explicit Settings(const SettingsSchema& schema);

  // Parses TOML text against the schema; on failure returns the error ("config/game.toml: unknown
  // key 'menu.foo'") and leaves the settings unchanged. Keys the text leaves out keep their values.
  std::optional<std::string> load_text(const std::string& text, const std::string& source_name);
  std::optional<std::string> load_file(const std::string& path);

  // Reading a key that the schema does not declare asserts: it is a programmer error.
  bool get_bool(const std::string& key) const;
  std::int64_t get_int(const std::string& key) const;
  double get_float(const std::string& key) const;
  const std::string& get_string(const std::string& key) const;
  const std::vector<std::string>& get_string_list(const std::string& key) const;

  // Overrides a value at run time (scenario runner, tests); false when the key is unknown or
  // the text does not parse as the key's type. Booleans are true/false/1/0; a string list is
  // comma-separated, each item trimmed of spaces ("" is the empty list).
  bool set_from_text(const std::string& key, const std::string& text);

 private:
  const SettingValue& value(const std::string& key) const;
  const SettingsSchema* schema_ = nullptr;
  std::map<std::string, SettingValue> values_;
};

}  // namespace engine
