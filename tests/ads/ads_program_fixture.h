#pragma once
// The whole program with the ads simulator, booted into the boot scene, for tests of the ad
// manager against the SDK: the log is captured and the manager's settings can be changed before
// it wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "app/program.h"
#include "engine/log.h"

namespace ads_test {

class AdsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_shared<engine::CaptureSink>();
    sink_ = engine::Log::add_sink(log_);
    restart();
  }
  void TearDown() override {
    program_.reset();
    engine::Log::remove_sink(sink_);
  }

  // A new process: the shipped settings, an empty in-memory store, class-wide state restored.
  void restart() {
    program_.reset();
    log_->clear();
    auto created = app::Program::create(app::ProgramOptions{});
    ASSERT_TRUE(created.ok()) << created.message();
    program_ = std::move(created).value();
    // The cases count frames from each SDK result: under TRUCKGAME_SDK_THREAD=free they get the
    // deterministic off-thread completions instead.
    if (program_->sdk().thread_mode() == adsdk::ThreadMode::kFree)
      program_->sdk().set_thread_mode(adsdk::ThreadMode::kWorker);
  }

  // Boots with `configure` applied to the manager right before it wakes.
  void boot(std::function<void(AdmobAdsManager&)> configure = {}) {
    program_->engine().set_component_configurer([configure](engine::Component& c) {
      if (auto* m = dynamic_cast<AdmobAdsManager*>(&c); m && configure) configure(*m);
    });
    program_->boot();
  }
  void run(double seconds) {
    for (long i = std::lround(seconds * 60.0); i > 0; --i)
      program_->engine().step(engine::kFrameTicks);
  }

  AdmobAdsManager& manager() { return *AdmobAdsManager::instance; }
  adsdk::Simulator& sdk() { return program_->sdk(); }
  engine::Engine& engine() { return program_->engine(); }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : log_->lines()) out.push_back(l.text);
    return out;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& l : log_->lines()) n += l.text == text;
    return n;
  }

  std::shared_ptr<engine::CaptureSink> log_;
  int sink_ = 0;
  std::unique_ptr<app::Program> program_;
};

}  // namespace ads_test
