#pragma once
// What a rewarded ad grants when the user has earned it.
#include <string>

namespace adsdk {

struct Reward {
  std::string type = "Reward";
  int amount = 10;
  bool operator==(const Reward&) const = default;
};

}  // namespace adsdk
