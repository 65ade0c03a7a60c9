#pragma once
// The fifteen levels as data: where the truck starts and how long the countdown runs. The level
// setup and the timer read these; the world builder reads the starts to place terrain, routes
// and finish zones around them.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "vehicle/level_starts.h"

namespace levels {

inline constexpr std::int32_t kCount = vehicle::kLevelCount;

// A level's start: the truck's world position (engine units, y up) and heading as Euler angles
// in whole degrees about x, y and z, applied the engine's way (z, then x, then y).
struct LevelStart {
  std::int32_t index;
  engine::Vec3 position;
  engine::Vec3 euler;
};

// Both tables are the vehicle package's level rows, which the map is shaped around.
inline constexpr std::array<LevelStart, kCount> kStarts = [] {
  std::array<LevelStart, kCount> out{};
  for (std::int32_t i = 0; i < kCount; ++i) {
    const vehicle::LevelStartRow& row = vehicle::kLevelStarts[static_cast<std::size_t>(i)];
    out[static_cast<std::size_t>(i)] = {i, row.position, row.euler};
  }
  return out;
}();

// Countdown length of each level in seconds, index = level index.
inline constexpr std::array<std::int32_t, kCount> kTimeLimits = [] {
  std::array<std::int32_t, kCount> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = vehicle::kLevelStarts[i].time_limit;
  return out;
}();

// The row of `level`, or null for a value outside 0 to 14.
const LevelStart* find_start(std::int32_t level);
// The time limit of `level`, or nothing for a value outside 0 to 14.
std::optional<std::int32_t> time_limit(std::int32_t level);

}  // namespace levels
