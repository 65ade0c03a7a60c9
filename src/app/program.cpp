#include "app/program.h"

#include <filesystem>

#include "app/ad_records.h"
#include "engine/data_dir.h"
#include "engine/log.h"
#include "scenes/scenes.h"
#include "state/scene_ids.h"

namespace app {
namespace {

void declare_simulator_settings(engine::SettingsSchema& schema) {
  // An hour is far past any real network; a longer wait would only mean that no ad ever comes.
  schema.add("simulator.latency_seconds", 0.5, "real seconds from a request to its completion",
             engine::SettingRange{0, 3600});
  schema.add("simulator.pause_app_on_show", true,
             "a full-screen ad takes the app to the background");
  schema.add(
      "simulator.consent_required_on_first_play", true,
      "the window's first run on a fresh store asks for consent (scenarios set it themselves)");
}

void declare_window_settings(engine::SettingsSchema& schema) {
  schema.add("window.url_opener", std::string("xdg-open"),
             "the program that opens links in the browser, given the URL as its one argument");
}

}  // namespace

void Program::declare_settings(engine::SettingsSchema& schema) {
  scenes::declare_settings(schema);
  declare_simulator_settings(schema);
  declare_window_settings(schema);
}

std::string Program::default_config_path() {
  namespace fs = std::filesystem;
  // An installed program reads its own settings, never a source tree's.
  if (const auto installed = engine::installed_data_dir())
    return (*installed / "config" / "game.toml").string();
  for (const fs::path& p :
       {fs::path("config/game.toml"), fs::path(TG_SOURCE_DIR) / "config/game.toml"})
    if (fs::exists(p)) return p.string();
  return "config/game.toml";
}

engine::Expected<std::unique_ptr<Program>> Program::create(const ProgramOptions& options) {
  // The messages quote the files and the command line; they end on the terminal.
  const auto escaped = [](const engine::Error& e) {
    return engine::make_error(e.kind, engine::escape_control(e.message));
  };
  std::unique_ptr<Program> p(new Program());
  declare_settings(p->schema_);
  engine::Settings settings(p->schema_);
  const std::string config =
      options.config_path.empty() ? default_config_path() : options.config_path;
  if (engine::Status st = settings.load_file(config); !st) return escaped(st.error());

  std::unique_ptr<engine::PrefStore> store;
  if (options.store_path.empty()) {
    store = engine::make_memory_store();
  } else {
    auto opened = engine::open_sqlite_store(options.store_path);
    if (!opened) return escaped(opened.error());
    store = std::move(opened).value();
  }

  // Class-wide game state starts as in a new process, whatever ran before in this one.
  scenes::register_classes(p->catalog_);
  p->catalog_.restore_all();

  adsdk::SimulatorSettings sim;
  sim.latency_seconds = settings.get_float("simulator.latency_seconds");
  sim.pause_app_on_show = settings.get_bool("simulator.pause_app_on_show");
  p->sdk_ = std::make_unique<adsdk::Simulator>(*p, sim);

  scenes::Services services;
  services.sdk = p->sdk_.get();
  p->engine_ = std::make_unique<engine::Engine>(std::move(store), std::move(settings),
                                                scenes::make_scene_table(services));
  p->engine_->add_step_hook([raw = p.get()] { raw->sdk_->pump(); });
  if (options.record_ads) p->recorder_ = std::make_unique<AdRecorder>(*p);
  if (options.simulated_utc) {
    // A fixed day, moving with the engine's real clock, so runs are repeatable.
    const auto epoch = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
    engine::Engine* e = p->engine_.get();
    e->app().set_utc_clock([e, epoch] {
      return engine::UtcTime(epoch) + std::chrono::microseconds(e->time().real_now() / 60);
    });
  }
  return p;
}

Program::~Program() {
  // A completion still running on the simulator's worker posts to the engine's queue: the worker
  // stops before the engine goes. The engine's objects hold SDK objects; they go next.
  if (sdk_) sdk_->stop_worker();
  recorder_.reset();
  engine_.reset();
  sdk_.reset();
}

void Program::boot() {
  booted_ = true;
  engine_->load_scene(scene_ids::kBoot);
}

void Program::post_to_main(std::function<void()> action) {
  engine_->queue().post(std::move(action));
}

double Program::real_time_seconds() const {
  return engine_ ? engine::ticks_to_seconds(engine_->time().real_now()) : 0.0;
}

adsdk::Reachability Program::reachability() const {
  if (!engine_) return adsdk::Reachability::kLan;
  switch (engine_->app().reachability()) {
    case engine::Reachability::kNotReachable:
      return adsdk::Reachability::kNotReachable;
    case engine::Reachability::kCarrierData:
      return adsdk::Reachability::kCarrier;
    case engine::Reachability::kLocalAreaNetwork:
      return adsdk::Reachability::kLan;
  }
  return adsdk::Reachability::kLan;
}

void Program::pause_app_at_end_of_frame() {
  engine_->pause_at_end_of_frame();
}
void Program::resume_app() {
  engine_->set_paused(false);
}

}  // namespace app
