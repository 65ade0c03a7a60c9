#include "engine/settings.h"

// toml++ 3.3 marks switch defaults it believes unreachable with __builtin_unreachable(); its test
// for non-ASCII white space reaches one for most non-ASCII characters. The scan in toml_limits.cpp
// keeps such text away from it; should anything slip past, a trap is a crash with a cause, where
// undefined behaviour could be anything.
#include <toml++/impl/preprocessor.h>
#undef TOML_UNREACHABLE
#define TOML_UNREACHABLE __builtin_trap()
#include <toml++/toml.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/log.h"
#include "engine/toml_limits.h"

namespace engine {
namespace {

// Wrong keys and types in code are programmer errors; they stop the program in every build type,
// because a silently wrong price or ad switch would be worse than a crash found in testing.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "settings: %s\n", message.c_str());
  std::abort();
}

template <class T, std::size_t I = 0>
constexpr std::size_t index_of() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, SettingValue>, T>) {
    return I;
  } else {
    return index_of<T, I + 1>();
  }
}
constexpr std::size_t kBool = index_of<bool>();
constexpr std::size_t kInt = index_of<std::int64_t>();
constexpr std::size_t kFloat = index_of<double>();
constexpr std::size_t kString = index_of<std::string>();
constexpr std::size_t kStringList = index_of<std::vector<std::string>>();

// Indexed like SettingValue; each name reads after "must be".
constexpr const char* kTypeNames[] = {"a boolean", "an integer", "a float", "a string",
                                      "an array of strings"};
static_assert(std::size(kTypeNames) == std::variant_size_v<SettingValue>);

// The TOML value as a value of the declared type, or nothing when it is of another type.
std::optional<SettingValue> convert(const toml::node& node, std::size_t type) {
  switch (type) {
    case kBool:
      if (auto v = node.value_exact<bool>()) return *v;
      break;
    case kInt:
      if (auto v = node.value_exact<std::int64_t>()) return *v;
      break;
    case kFloat:
      // "price = 5" for a float key is what a person writes; an integer reads as that number.
      if (auto v = node.value_exact<double>()) return *v;
      if (auto v = node.value_exact<std::int64_t>()) return static_cast<double>(*v);
      break;
    case kString:
      if (auto v = node.value_exact<std::string>()) return *v;
      break;
    case kStringList: {
      const toml::array* arr = node.as_array();
      if (!arr) break;
      std::vector<std::string> out;
      for (const toml::node& item : *arr) {
        auto v = item.value_exact<std::string>();
        if (!v) return std::nullopt;
        out.push_back(*v);
      }
      return out;
    }
  }
  return std::nullopt;
}

// The shortest text that reads back as `v`: 0.5, 3600, -2147483648, 1e+30, nan.
std::string number_text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

double as_double(const SettingValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return std::get<double>(v);
}

std::string value_text(const SettingValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return number_text(std::get<double>(v));
}

// Success when a number is finite and inside the key's range; else an error saying what it must
// be. The bounds are whole numbers or short decimals, so comparing an int64 through a double
// cannot misjudge it.
Status in_range(const SettingValue& v, const SettingRange* range) {
  if (v.index() != kInt && v.index() != kFloat) return {};
  const double x = as_double(v);
  if (range && !(x >= range->min && x <= range->max)) {
    return make_error(ErrorKind::kInvalidArgument, "must be within " + number_text(range->min) +
                                                       " to " + number_text(range->max) + ", not " +
                                                       value_text(v));
  }
  if (!std::isfinite(x))
    return make_error(ErrorKind::kInvalidArgument, "must be a finite number, not " + value_text(v));
  return {};
}

// Keys come from the file: a control character in one must not reach the terminal or the log.
std::string quoted(const std::string& key) {
  return "'" + escape_control(key) + "'";
}

Error bad_file(std::string message) {
  return make_error(ErrorKind::kInvalidArgument, std::move(message));
}

// Walks the parsed tables into dotted keys, checking each leaf against the schema.
Status apply(const toml::table& table, const std::string& prefix, const SettingsSchema& schema,
             const std::string& source, std::map<std::string, SettingValue>& values) {
  for (const auto& [k, node] : table) {
    const std::string key =
        prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    const SettingValue* declared = schema.find(key);
    if (!declared) {
      if (const toml::table* sub = node.as_table()) {
        if (Status st = apply(*sub, key, schema, source, values); !st) return st;
        continue;
      }
      return bad_file(source + ": unknown key " + quoted(key));
    }
    auto v = convert(node, declared->index());
    if (!v) {
      return bad_file(source + ": key " + quoted(key) + " must be " +
                      kTypeNames[declared->index()]);
    }
    if (const Status ranged = in_range(*v, schema.range(key)); !ranged)
      return bad_file(source + ": key " + quoted(key) + " " + ranged.message());
    values[key] = std::move(*v);
  }
  return {};
}

template <class T>
std::optional<T> parse_number(const std::string& text) {
  T out{};
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || p != end) return std::nullopt;
  return out;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::optional<SettingValue> parse_text(const std::string& text, std::size_t type) {
  switch (type) {
    case kBool:
      if (text == "true" || text == "1") return true;
      if (text == "false" || text == "0") return false;
      return std::nullopt;
    case kInt:
      if (auto v = parse_number<std::int64_t>(text)) return *v;
      return std::nullopt;
    case kFloat:
      if (auto v = parse_number<double>(text)) return *v;
      return std::nullopt;
    case kString:
      return text;
    case kStringList: {
      std::vector<std::string> out;
      if (text.empty()) return out;
      for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        out.push_back(trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace

void SettingsSchema::add(const std::string& key, SettingValue default_value, std::string help,
                         std::optional<SettingRange> range) {
  if (key.empty()) fail("a setting needs a key");
  if (defaults_.count(key)) fail("setting '" + key + "' is declared twice");
  // TOML cannot hold both "a" and "a.b": one would be a value and a table at once.
  for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
    if (defaults_.count(key.substr(0, dot))) {
      fail("setting '" + key + "' is inside setting '" + key.substr(0, dot) + "'");
    }
  }
  if (const auto it = defaults_.lower_bound(key + ".");
      it != defaults_.end() && it->first.starts_with(key + ".")) {
    fail("setting '" + it->first + "' is inside setting '" + key + "'");
  }
  if (range) {
    if (default_value.index() != kInt && default_value.index() != kFloat)
      fail("setting '" + key + "' has a range but is not a number");
    if (const Status ranged = in_range(default_value, &*range); !ranged)
      fail("the default of setting '" + key + "' " + ranged.message());
    ranges_.emplace(key, *range);
  }
  defaults_.emplace(key, std::move(default_value));
  help_.emplace(key, std::move(help));
}

const SettingRange* SettingsSchema::range(const std::string& key) const {
  const auto it = ranges_.find(key);
  return it == ranges_.end() ? nullptr : &it->second;
}

const SettingValue* SettingsSchema::find(const std::string& key) const {
  const auto it = defaults_.find(key);
  return it == defaults_.end() ? nullptr : &it->second;
}

Settings::Settings(const SettingsSchema& schema) : schema_(&schema), values_(schema.defaults()) {}

Status Settings::load_text(const std::string& text, const std::string& source_name) {
  static const SettingsSchema kEmpty;
  const SettingsSchema& schema = schema_ ? *schema_ : kEmpty;
  if (Status st = check_toml_limits(text, source_name); !st) return st;
  toml::parse_result parsed = toml::parse(text, source_name);
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    const toml::source_position at = e.source().begin;
    return bad_file(source_name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                    ": " + std::string(e.description()));
  }
  const toml::table doc = std::move(parsed).table();
  // Applied to a copy, so that a document with an error changes nothing.
  std::map<std::string, SettingValue> next = values_;
  if (Status st = apply(doc, "", schema, source_name, next); !st) return st;
  values_ = std::move(next);
  return {};
}

Status Settings::load_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    const int err = errno;
    return make_error(err == ENOENT ? ErrorKind::kNotFound : ErrorKind::kIo,
                      path + ": cannot open: " + std::strerror(err));
  }
  std::string text;
  char buf[4096];
  std::size_t n;
  // One byte past the limit is enough for load_text to refuse it; a huge file is not read whole.
  while (text.size() <= kMaxSettingsBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    text.append(buf, n);
  const bool read_error = std::ferror(f) != 0;
  std::fclose(f);
  if (read_error) return make_error(ErrorKind::kIo, path + ": cannot read");
  return load_text(text, path);
}

const SettingValue& Settings::value(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) fail("undeclared setting '" + key + "'");
  return it->second;
}

namespace {

template <class T>
const T& get_as(const SettingValue& v, const std::string& key) {
  const T* p = std::get_if<T>(&v);
  if (!p) {
    fail("setting '" + key + "' is " + kTypeNames[v.index()] + ", not " +
         kTypeNames[index_of<T>()]);
  }
  return *p;
}

}  // namespace

bool Settings::get_bool(const std::string& key) const {
  return get_as<bool>(value(key), key);
}
std::int64_t Settings::get_int(const std::string& key) const {
  return get_as<std::int64_t>(value(key), key);
}
double Settings::get_float(const std::string& key) const {
  return get_as<double>(value(key), key);
}
const std::string& Settings::get_string(const std::string& key) const {
  return get_as<std::string>(value(key), key);
}
const std::vector<std::string>& Settings::get_string_list(const std::string& key) const {
  return get_as<std::vector<std::string>>(value(key), key);
}

bool Settings::set_from_text(const std::string& key, const std::string& text) {
  const auto it = values_.find(key);
  if (it == values_.end()) return false;
  auto v = parse_text(text, it->second.index());
  if (!v || !in_range(*v, schema_ ? schema_->range(key) : nullptr).ok()) return false;
  it->second = std::move(*v);
  return true;
}

}  // namespace engine
