#pragma once
// Process-wide switches of the ad layer.
#include <string>

#include "engine/class_wide.h"

namespace engine {
class Reflector;
}

// X(kind, type, name, value at process start); see engine/class_wide.h.
#define CONSTANTSS_CLASS_WIDE(X)                                          \
  /* "0" stops the interstitial and both rewarded formats from loading */ \
  X(field, std::string, adsRemoteConfigStatus, "1")                       \
  X(field, bool, isGamePaused, false)                                     \
  /* true from an interstitial's impression until it closes */            \
  X(field, bool, isAdPlaying, false)                                      \
  X(field, bool, showInterstitial, true)

class Constantss {
 public:
  CONSTANTSS_CLASS_WIDE(TG_CLASS_WIDE_DECLARE)

  // The values a freshly started process has.
  static void restore_statics();
  static void reflect_static(engine::Reflector& r);
};
