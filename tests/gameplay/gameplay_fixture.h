#pragma once
// The real gameplay scene in a small engine: an in-memory store, the scene's settings, a stand-in
// "ui" scene, a log capture and a recorder of what the scene asks of the ad layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/class_catalog.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/scenes.h"
#include "state/keys.h"
#include "state/scene_ids.h"
#include "support/ad_recorder.h"

namespace gameplay_test {

using testing_support::AdCall;
using testing_support::AdRecorder;
using testing_support::kHideLargeBanner;
using testing_support::kShowInterstitial;
using testing_support::kShowLargeBanner;

// Every clip that sounds, in order.
class RecordingAudio : public engine::AudioBackend {
 public:
  void play(std::string_view clip, float) override { clips.emplace_back(clip); }
  std::vector<std::string> clips;
};

class GameplayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::register_gameplay_classes(catalog_);
    catalog_.restore_all();
    scenes::declare_gameplay_settings(schema_);
    engine::SceneTable table;
    table.add({scene_ids::kMenu, std::string(scene_ids::kUiName),
               [](engine::Engine& e) { e.create_object("UiStandIn"); }});
    table.add({scene_ids::kGameplay, std::string(scene_ids::kGameplayName),
               [](engine::Engine& e) { scenes::build_gameplay_scene(e, {}); }});
    engine_ = std::make_unique<engine::Engine>(engine::make_memory_store(),
                                               engine::Settings(schema_), std::move(table));
    raw_engine_ = engine_.get();
    engine_->audio().set_backend(&audio_);
    ads_ = std::make_unique<AdRecorder>(
        [this] { return raw_engine_ ? raw_engine_->time().game_now() : 0; });
    log_ = std::make_shared<engine::CaptureSink>();
    sink_id_ = engine::Log::add_sink(log_);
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

  // Loads the gameplay scene between frames, as a scene starts: at once.
  void load(std::int32_t level) {
    prefs().set_int(keys::kLevelNumber, level);
    load_as_saved();
  }
  void load_as_saved() { engine_->load_scene(scene_ids::kGameplayName); }
  void frames(long n) {
    for (long i = 0; i < n; ++i) engine_->step(engine::kFrameTicks);
  }
  void seconds(double s) { frames(std::lround(s * 60.0)); }

  // The first component of T whose object is active, else the first at all.
  template <class T>
  T* find() {
    T* any = nullptr;
    for (engine::Component* c : engine_->all_components())
      if (auto* t = dynamic_cast<T*>(c)) {
        if (t->game_object().active_in_hierarchy()) return t;
        if (!any) any = t;
      }
    return any;
  }

  std::vector<std::string> log_texts() const {
    std::vector<std::string> out;
    for (const auto& l : log_->lines()) out.push_back(l.text);
    return out;
  }
  const std::vector<AdCall>& ad_calls() const { return ads_->calls; }
  const std::vector<std::string>& sounds() const { return audio_.clips; }

  engine::ClassCatalog catalog_;

 private:
  engine::SettingsSchema schema_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Engine* raw_engine_ = nullptr;
  std::unique_ptr<AdRecorder> ads_;
  RecordingAudio audio_;
  std::shared_ptr<engine::CaptureSink> log_;
  int sink_id_ = 0;
};

inline constexpr engine::Ticks kSecond = engine::kTicksPerSecond;
inline constexpr engine::Ticks kFrame = engine::kFrameTicks;

}  // namespace gameplay_test
