#pragma once
// The scene table: the engine opens build index 0 at start; the others are loaded by index or
// by name.
#include <string_view>

namespace scene_ids {

inline constexpr int kBoot = 0;
inline constexpr int kMenu = 1;
inline constexpr int kGameplay = 2;
inline constexpr std::string_view kGameplayName = "gameplay";
// The menu scene holds the legacy level menu too, so "ui" names it.
inline constexpr std::string_view kUiName = "ui";
inline constexpr std::string_view kBootName = "boot";

}  // namespace scene_ids
