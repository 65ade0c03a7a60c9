#pragma once
// The whole program put together: settings, saved state, the ads simulator, the engine with the
// scene table, and the class catalog. The window, the demo and the scenario runner all drive one.
#include <memory>
#include <optional>
#include <string>

#include "adsdk/host.h"
#include "adsdk/simulator.h"
#include "engine/class_catalog.h"
#include "engine/engine.h"
#include "engine/status.h"

namespace app {

class AdRecorder;

struct ProgramOptions {
  // Saved state: a SQLite file, or an in-memory store when empty.
  std::string store_path;
  std::string config_path;
  // A fixed UTC clock that runs with the engine's real clock (scenarios and tests).
  bool simulated_utc = false;
  // Keep the ad records of the run (`--ad-records`): see ad_records.h.
  bool record_ads = false;
};

class Program : public adsdk::Host {
 public:
  // An error when the settings or the store cannot be used (a bad settings file, a store that
  // another process has open, a location that cannot be written); its message, which quotes the
  // files and the command line, has its control characters escaped for the terminal.
  static engine::Expected<std::unique_ptr<Program>> create(const ProgramOptions& options);
  ~Program() override;

  engine::Engine& engine() { return *engine_; }
  adsdk::Simulator& sdk() { return *sdk_; }
  const engine::ClassCatalog& catalog() const { return catalog_; }
  // Null unless the options asked for ad records.
  const AdRecorder* ad_recorder() const { return recorder_.get(); }

  // Opens the boot scene, as the engine does when the app starts.
  void boot();
  bool booted() const { return booted_; }

  // adsdk::Host
  void post_to_main(std::function<void()> action) override;
  double real_time_seconds() const override;
  adsdk::Reachability reachability() const override;
  void pause_app_at_end_of_frame() override;
  void resume_app() override;

  // Every setting the program reads, with its type, default and range.
  static void declare_settings(engine::SettingsSchema& schema);
  // The shipped settings file, found next to the sources or the installed program.
  static std::string default_config_path();

 private:
  Program() = default;
  engine::SettingsSchema schema_;
  engine::ClassCatalog catalog_;
  std::unique_ptr<adsdk::Simulator> sdk_;
  std::unique_ptr<engine::Engine> engine_;
  bool booted_ = false;
  std::unique_ptr<AdRecorder> recorder_;
};

}  // namespace app
