#pragma once
// The stored ads-off flag.
#include <string_view>

#include "engine/component.h"

namespace engine {
class Reflector;
}

class PreferenceManager : public engine::Component {
 public:
  static constexpr std::string_view RemoveAds = "RemoveAds";

  std::string_view class_name() const override { return "PreferenceManager"; }

  // Ads are on only while "RemoveAds" holds 0 (absent reads as 0).
  static bool GetAdsStatus();
  static void SetAdsStatus(int value);

  static void reflect_static(engine::Reflector& r);
};
