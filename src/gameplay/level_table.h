#pragma once
// The fifteen levels as data: where the truck starts and how long the countdown runs. The level
// setup and the timer read these; the world builder reads the starts to place terrain, routes
// and finish zones around them.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/math.h"

namespace levels {

inline constexpr std::int32_t kCount = 15;

// A level's start: the truck's world position (engine units, y up) and heading as Euler angles
// in whole degrees about x, y and z, applied the engine's way (z, then x, then y).
struct LevelStart {
  std::int32_t index;
  engine::Vec3 position;
  engine::Vec3 euler;
};

// Level 14 starts where level 1 does.
inline constexpr std::array<LevelStart, kCount> kStarts{{
    {0, {96, 21, 150}, {0, 53, 0}},
    {1, {124, 25, 231}, {0, 68, 0}},
    {2, {465, 61, 171}, {0, -147, 0}},
    {3, {467, 59, 167}, {0, -332, 0}},
    {4, {371, 59, 8}, {0, -84, 0}},
    {5, {57, 62, 197}, {0, -9, 0}},
    {6, {189, 59, 413}, {0, 129, 0}},
    {7, {134, 45, 195}, {-1, 104, 4}},
    {8, {482, 19, 401}, {0, -41, 0}},
    {9, {78, 34, 14}, {0, -34, 0}},
    {10, {198, 59, 402}, {0, -139, 0}},
    {11, {461, 59, 161}, {0, -39, 0}},
    {12, {474, 57, 213}, {3, -2, 0}},
    {13, {63, 62, 178}, {-1, -185, 0}},
    {14, {124, 25, 231}, {0, 68, 0}},
}};

// Countdown length of each level in seconds, index = level index.
inline constexpr std::array<std::int32_t, kCount> kTimeLimits{90, 90, 70, 60, 80, 50, 60, 90,
                                                              85, 90, 45, 60, 55, 80, 100};

// The row of `level`, or null for a value outside 0 to 14.
const LevelStart* find_start(std::int32_t level);
// The time limit of `level`, or nothing for a value outside 0 to 14.
std::optional<std::int32_t> time_limit(std::int32_t level);

}  // namespace levels
