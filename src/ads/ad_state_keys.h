#pragma once
// Saved-state keys that the ad layer writes or reads. They live here rather than in state/keys.h
// because the saved-state folder depends on the ad layer, not the other way round; state/keys.h
// refers to these same constants.
#include <string_view>

namespace ad_keys {

// App-open ads are allowed only while this holds 1; the start-up writes 1 on every app start.
inline constexpr std::string_view kCanShowAppOpen = "canShowAppOpen";

}  // namespace ad_keys
