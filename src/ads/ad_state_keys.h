#pragma once
// The saved-state keys that the ad layer writes or reads, under the names its code uses. Each is
// spelled once, in state/keys.h, with the rest of the saved state.
#include <string_view>

#include "state/keys.h"

namespace ad_keys {

inline constexpr std::string_view kCanShowAppOpen = keys::kCanShowAppOpen;

}  // namespace ad_keys
