#pragma once
// Every key of the saved state, spelled once.
#include <string>
#include <string_view>

namespace keys {

inline constexpr std::string_view kFirst = "First";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kControl = "Control";
inline constexpr std::string_view kCar = "Car";
inline constexpr std::string_view kTotalCoins = "TotalCoins";
inline constexpr std::string_view kLevelNumber = "level_number";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kMissionCheck = "MissionCheck";
inline constexpr std::string_view kLevelCount = "levelCount";
inline constexpr std::string_view kFace = "Face";
inline constexpr std::string_view kPlayerName = "PlayerName";
inline constexpr std::string_view kDriveSide = "DriveSide";
// App-open ads are allowed only while this holds 1; the ad layer's start-up writes 1 on every
// app start.
inline constexpr std::string_view kCanShowAppOpen = "canShowAppOpen";
// "RemoveAds" is owned by PreferenceManager::RemoveAds.

inline constexpr int kTruckCount = 9;
inline constexpr int kLevelCountTotal = 15;

// Ownership key of truck 1..8: "R2_Buy" .. "R9_Buy". Truck 0 has none (always owned).
std::string truck_owned(int truck);

}  // namespace keys
