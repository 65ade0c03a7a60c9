/*
 * Declares the load states and the text conversion that reflection uses for them.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect.h"

// Load status that each ad format keeps.
enum class AdLoadingStatus : std::int32_t {
  // These values index the name table in the source file, so change both together.
  NotLoaded = 0,
  Loading = 1,
  Loaded = 2,
  NoInventory = 3
};

std::string_view ad_loading_status_name(AdLoadingStatus s);

template <>
struct engine::EnumText<AdLoadingStatus> {
  static std::string to(AdLoadingStatus s) { return std::string(ad_loading_status_name(s)); }
  static std::optional<AdLoadingStatus> from(std::string_view s);
};
