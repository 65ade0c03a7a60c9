#pragma once
// One flat JSON object per line: what the ad records and the waterfall's workers write. Values
// are strings, numbers and booleans; nothing nests.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/status.h"

namespace app {

class JsonLine {
 public:
  JsonLine& add(std::string_view key, std::string_view value);
  JsonLine& add(std::string_view key, const char* value) {
    return add(key, std::string_view(value));
  }
  JsonLine& add(std::string_view key, double value);
  JsonLine& add(std::string_view key, long long value);
  JsonLine& add(std::string_view key, unsigned long long value);
  JsonLine& add(std::string_view key, int value) { return add(key, static_cast<long long>(value)); }
  JsonLine& add(std::string_view key, bool value);
  // The object's text, without a line end.
  std::string str() const { return text_ + "}"; }

 private:
  void key(std::string_view k);
  std::string text_ = "{";
};

// A string in double quotes with JSON escapes; every control character as \u00XX.
std::string json_quote(std::string_view s);

using JsonValue = std::variant<std::string, double, bool>;

class JsonObject {
 public:
  static engine::Expected<JsonObject> parse(std::string_view line);

  bool has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
  std::optional<std::string> string(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;

 private:
  std::map<std::string, JsonValue, std::less<>> values_;
};

}  // namespace app
