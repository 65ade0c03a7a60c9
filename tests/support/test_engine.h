#pragma once
// A bare engine for unit tests: an in-memory store, no settings, one empty scene that the test
// fills through `build`.
#include <functional>
#include <memory>

#include "engine/engine.h"

namespace testing_support {

class TestEngine {
 public:
  explicit TestEngine(std::function<void(engine::Engine&)> build = {}) {
    engine::SceneTable table;
    table.add({0, "test", [this](engine::Engine& e) {
                 if (build_) build_(e);
               }});
    table.add({1, "other", [](engine::Engine& e) { e.create_object("other-root"); }});
    build_ = std::move(build);
    engine_ = std::make_unique<engine::Engine>(engine::make_memory_store(),
                                               engine::Settings(schema_), std::move(table));
  }
  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  void load() { engine_->load_scene(0); }
  void frames(long n) {
    for (long i = 0; i < n; ++i) engine_->step(engine::kFrameTicks);
  }

 private:
  engine::SettingsSchema schema_;
  std::function<void(engine::Engine&)> build_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
