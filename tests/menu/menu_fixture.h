#pragma once
// The real menu scene in a small engine: an in-memory store, the scene's settings, a stand-in
// gameplay scene, a log capture and a recorder of what the menu asks of the ad layer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/class_catalog.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "gameplay/level_complete.h"
#include "menu/mian_menu.h"
#include "menu/ui.h"
#include "scenes/scenes.h"
#include "state/scene_ids.h"
#include "support/ad_recorder.h"

namespace menu_test {

using testing_support::AdCall;
using testing_support::AdRecorder;

inline constexpr engine::Ticks kSecond = engine::kTicksPerSecond;

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::register_menu_classes(catalog_);
    catalog_.restore_all();
    scenes::declare_menu_settings(schema_);
    ads_ = std::make_unique<AdRecorder>(
        [this] { return raw_engine_ ? raw_engine_->time().game_now() : 0; });
    log_ = std::make_shared<engine::CaptureSink>();
    sink_id_ = engine::Log::add_sink(log_);
    fresh();
  }

  // A new process on a fresh installation: a new engine, an empty store, no log, no ad calls.
  void fresh() {
    engine_.reset();
    catalog_.restore_all();
    ads_->calls.clear();
    log_->clear();
    engine::SceneTable table;
    table.add({scene_ids::kMenu, std::string(scene_ids::kUiName),
               [](engine::Engine& e) { scenes::build_menu_scene(e, {}); }});
    table.add({scene_ids::kGameplay, std::string(scene_ids::kGameplayName),
               [](engine::Engine& e) { e.create_object("GameplayStandIn"); }});
    engine_ = std::make_unique<engine::Engine>(engine::make_memory_store(),
                                               engine::Settings(schema_), std::move(table));
    raw_engine_ = engine_.get();
  }

  void TearDown() override {
    engine::Log::remove_sink(sink_id_);
    engine_.reset();
    raw_engine_ = nullptr;
    ads_.reset();
    catalog_.restore_all();
  }

  engine::Engine& e() { return *engine_; }
  engine::PrefStore& prefs() { return engine_->prefs(); }

  // Loads the menu between frames: the scene wakes and starts at once.
  void open() {
    engine_->load_scene(scene_ids::kMenu);
    menu_ = find<MianMenu>();
    legacy_ = find<ui>();
    ASSERT_NE(menu_, nullptr);
    ASSERT_NE(legacy_, nullptr);
  }
  void frames(long n) {
    for (long i = 0; i < n; ++i) engine_->step(engine::kFrameTicks);
  }

  template <class T>
  T* find() {
    for (engine::Component* c : engine_->all_components())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  MianMenu& menu() { return *menu_; }
  ui& legacy() { return *legacy_; }
  AdRecorder& ads() { return *ads_; }
  // From here on the menu's calls go to the ad layer proper.
  void stop_recording_ads() { ads_.reset(); }
  std::vector<engine::LogLine> log_lines() const { return log_->lines(); }

  engine::ClassCatalog catalog_;

 private:
  engine::SettingsSchema schema_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Engine* raw_engine_ = nullptr;
  std::unique_ptr<AdRecorder> ads_;
  std::shared_ptr<engine::CaptureSink> log_;
  int sink_id_ = 0;
  MianMenu* menu_ = nullptr;
  ui* legacy_ = nullptr;
};

inline engine::Button& button_of(engine::GameObject* o) {
  auto* b = o ? o->get_component<engine::Button>() : nullptr;
  EXPECT_NE(b, nullptr);
  return *b;
}

}  // namespace menu_test
