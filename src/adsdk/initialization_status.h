#pragma once
// The result of MobileAds::initialize: one entry per mediation adapter, in the SDK's order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace adsdk {

// The class name under which the SDK lists itself among the adapters. The ad layer recognises
// the SDK's own entry by looking for (a part of) this name.
inline constexpr std::string_view kSdkAdapterClassName = "adsdk.MobileAds";

enum class AdapterState { kNotReady, kReady };

struct AdapterStatus {
  std::string class_name;
  AdapterState state = AdapterState::kReady;
  std::string description;
  bool operator==(const AdapterStatus&) const = default;
};

class InitializationStatus {
 public:
  explicit InitializationStatus(std::vector<AdapterStatus> adapters)
      : adapters_(std::move(adapters)) {}

  // Ordered: iterate it to visit the adapters in the order the SDK reports them.
  const std::vector<AdapterStatus>& adapter_status_map() const { return adapters_; }
  const AdapterStatus* find(std::string_view class_name) const {
    for (const auto& a : adapters_) {
      if (a.class_name == class_name) return &a;
    }
    return nullptr;
  }

 private:
  std::vector<AdapterStatus> adapters_;
};

}  // namespace adsdk
