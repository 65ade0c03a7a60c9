#pragma once
// One ad request's targeting. The game always sends a fresh, empty one; the simulator ignores it.
#include <string>
#include <vector>

namespace adsdk {

struct AdRequest {
  std::vector<std::string> keywords;
};

}  // namespace adsdk
