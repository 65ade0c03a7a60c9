#pragma once
// The ad manager alone in a bare engine, with the SDK simulator on a fake host that the test pumps.
// The SDK reports its own entry not ready, so the start-up loads nothing: the test marks the
// manager initialised and makes every request itself. Production ids are short names per tier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_ads_manager.h"
#include "adsdk/fake_host.h"
#include "engine/log.h"
#include "support/test_engine.h"

namespace ads_test {

inline constexpr const char* kBannerUnits[] = {"banner-h", "banner-m", "banner-l"};
inline constexpr const char* kMediumUnits[] = {"medium-h", "medium-m", "medium-l"};
inline constexpr const char* kAppOpenUnits[] = {"appopen-h", "appopen-m", "appopen-l"};

class ManagerWithSdk : public ::testing::Test {
 protected:
  using M = AdmobAdsManager;

  void SetUp() override {
    M::restore_statics();
    // Off-thread completions under TRUCKGAME_SDK_THREAD=worker or free, as in the thread-sanitizer
    // run. The cases count frames from each SDK result, so free completions come as in worker mode.
    const adsdk::ThreadMode mode = adsdk::default_thread_mode();
    sdk_ = std::make_unique<adsdk::testing::Harness>(
        mode == adsdk::ThreadMode::kFree ? adsdk::ThreadMode::kWorker : mode);
    sdk_->sim.set_adapter(
        {std::string(adsdk::kSdkAdapterClassName), adsdk::AdapterState::kNotReady, "Off."});
    seen_ = 0;
    log_ = std::make_shared<engine::CaptureSink>();
    sink_ = engine::Log::add_sink(log_);
    engine_ = std::make_unique<testing_support::TestEngine>([this](engine::Engine& e) {
      auto& m = e.create_object("ads").add_component<M>();
      m.set_sdk(&sdk_->sim);
      for (int t = 0; t < 3; ++t) {
        m.AndroidAdmob_ID.*kBannerField[t] = kBannerUnits[t];
        m.AndroidAdmob_ID.*kMediumField[t] = kMediumUnits[t];
        m.AndroidAdmob_ID.*kAppOpenField[t] = kAppOpenUnits[t];
      }
      if (configure_) configure_(m);
    });
  }
  void TearDown() override {
    engine_.reset();
    sdk_.reset();
    engine::Log::remove_sink(sink_);
    M::restore_statics();
  }

  // A fresh program for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }
  // Wakes and starts the manager and lets the start-up's SDK initialisation finish (finding its
  // entry not ready); what that logged is already read.
  M& boot() {
    engine_->load();
    sdk_->run_for(0.5);
    new_lines();
    M& m = *M::instance;
    m.isAdmobInitialized = true;
    return m;
  }
  // Lines written since the last call.
  std::vector<std::string> new_lines() {
    std::vector<std::string> out;
    const auto all = log_->lines();
    for (std::size_t i = seen_; i < all.size(); ++i) out.push_back(all[i].text);
    seen_ = all.size();
    return out;
  }
  const adsdk::BannerRecord* record(const std::string& unit) {
    records_ = sdk_->sim.banners();
    const adsdk::BannerRecord* last = nullptr;
    for (const auto& r : records_)
      if (r.unit == unit) last = &r;
    return last;
  }

  static constexpr std::string AdmobId::*kBannerField[] = {
      &AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
      &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM};
  static constexpr std::string AdmobId::*kMediumField[] = {
      &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
      &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
      &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM};

  static constexpr std::string AdmobId::*kAppOpenField[] = {
      &AdmobId::ADMOB_APPOPEN_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_APPOPEN_AD_ID_MEDIUM_ECPM,
      &AdmobId::ADMOB_APPOPEN_AD_ID_LOW_ECPM};

  std::function<void(M&)> configure_;
  std::unique_ptr<adsdk::testing::Harness> sdk_;
  std::shared_ptr<engine::CaptureSink> log_;
  int sink_ = 0;
  std::size_t seen_ = 0;
  std::vector<adsdk::BannerRecord> records_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

}  // namespace ads_test
