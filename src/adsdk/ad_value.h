#pragma once
// The revenue of one paid event.
#include <cstdint>
#include <string>

namespace adsdk {

struct AdValue {
  std::int64_t value_micros = 0;
  std::string currency_code;
  bool operator==(const AdValue&) const = default;
};

}  // namespace adsdk
