#pragma once
// Names objects and fields through the controllers' own fields: `CLASS.FIELD`,
// `CLASS.FIELD[i]`, nested records with dots (`AdmobAdsManager.AndroidAdmob_ID.ADMOB_APP_ID`).
// CLASS names the first live component of that class whose object is active in the hierarchy
// (scene first, then survivors), else the first one at all, else the class-wide fields.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/class_catalog.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/status.h"

namespace app {

// Every field and operation one component (or one class's statics) lists.
class Members : public engine::Reflector {
 public:
  explicit Members(engine::Callback callback = {}) : callback_(std::move(callback)) {}
  void add_field(std::string_view name, engine::FieldAccess access) override;
  void add_op(std::string_view name, engine::OpAccess access) override;
  engine::Callback make_callback() override { return callback_; }

  std::map<std::string, engine::FieldAccess, std::less<>> fields;
  std::map<std::string, engine::OpAccess, std::less<>> ops;

 private:
  engine::Callback callback_;
};

struct PathParts {
  std::string class_name;
  std::vector<std::string> names;  // field, then nested record fields
  std::optional<std::size_t> index;
};

// Splits "CLASS.A.B[3]"; nullopt when malformed.
std::optional<PathParts> split_path(std::string_view path);

// The component a class name designates now, or null.
engine::Component* find_component(engine::Engine& engine, std::string_view class_name);

// Collects the members of `class_name`: a live component's (with its statics), else the
// class-wide ones. Returns false when the class is unknown to both.
bool collect_members(engine::Engine* engine, const engine::ClassCatalog& catalog,
                     std::string_view class_name, Members& out);

// Walks `names` through records; the error names what was not found.
engine::Expected<engine::FieldAccess> find_field(Members& members, const PathParts& path);

}  // namespace app
