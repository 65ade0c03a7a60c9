#pragma once
// Process-wide switches of the ad layer.
#include <string>

namespace engine {
class Reflector;
}

class Constantss {
 public:
  // "0" stops the interstitial and both rewarded formats from loading.
  static std::string adsRemoteConfigStatus;
  static bool isGamePaused;
  // True from an interstitial's impression until it closes.
  static bool isAdPlaying;
  static bool showInterstitial;

  // The values a freshly started process has.
  static void restore_statics();
  static void reflect_static(engine::Reflector& r);
};
