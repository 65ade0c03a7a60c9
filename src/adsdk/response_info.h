#pragma once
// What the SDK tells about the response that served an ad. Text form:
//   "ResponseId: sim-17, Adapter: adsdk.MobileAds"
#include <string>

namespace adsdk {

struct ResponseInfo {
  std::string response_id;
  std::string adapter_class_name;

  std::string to_string() const {
    return "ResponseId: " + response_id + ", Adapter: " + adapter_class_name;
  }
  bool operator==(const ResponseInfo&) const = default;
};

}  // namespace adsdk
