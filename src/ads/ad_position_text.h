#pragma once
// Positions read and written by name ("top-right") in scenarios and dumps.
#include <string>

#include "adsdk/ad_position.h"
#include "engine/reflect.h"

template <>
struct engine::EnumText<adsdk::AdPosition> {
  static std::string to(adsdk::AdPosition p) { return std::string(adsdk::to_string(p)); }
  static std::optional<adsdk::AdPosition> from(std::string_view s) {
    return adsdk::parse_ad_position(s);
  }
};
