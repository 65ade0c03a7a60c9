#include <map>

#include "engine/prefs.h"

namespace engine {
namespace {

// The stand-in for unit tests: the same reads and writes as the file store, kept in a map.
class MemoryStore final : public PrefStore {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t def) override { return read(key, def); }
  float get_float(std::string_view key, float def) override { return read(key, def); }
  std::string get_string(std::string_view key, std::string_view def) override {
    return read(key, std::string(def));
  }
  void set_int(std::string_view key, std::int32_t value) override { write(key, value); }
  void set_float(std::string_view key, float value) override { write(key, value); }
  void set_string(std::string_view key, std::string_view value) override {
    write(key, std::string(value));
  }
  bool has(std::string_view key) override { return values_.find(key) != values_.end(); }

  std::int32_t update_int(std::string_view key,
                          const std::function<std::int32_t(std::int32_t)>& change,
                          std::int32_t def) override {
    const std::int32_t v = change(read(key, def));
    write(key, v);
    return v;
  }
  const Status& save_status() const override { return saved_; }
  Status flush() override { return {}; }

  std::vector<PrefEntry> entries() override {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
  }

 private:
  template <class T>
  T read(std::string_view key, T def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }

  void write(std::string_view key, PrefValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
      it->second = std::move(value);
    } else {
      values_.emplace(std::string(key), std::move(value));
    }
  }

  // std::less<> so lookups by string_view need no temporary string; the byte order matches the
  // file store's ORDER BY key.
  std::map<std::string, PrefValue, std::less<>> values_;
  Status saved_;  // memory never fails to take a value
};

}  // namespace

std::unique_ptr<PrefStore> make_memory_store() {
  return std::make_unique<MemoryStore>();
}

}  // namespace engine
