#pragma once
// The fifteen levels' fixed facts in one table: where the truck starts, its heading, and the
// level clock. The map is shaped around these starts and the gameplay controllers read them, so
// both come from here.
#include <array>
#include <cstdint>

#include "engine/math.h"

namespace vehicle {

inline constexpr int kLevelCount = 15;

struct LevelStartRow {
  engine::Vec3 position;    // world position of the truck's origin, engine units, y up
  engine::Vec3 euler;       // heading in whole degrees about x, y and z, applied z, then x, then y
  std::int32_t time_limit;  // seconds on the level clock
};

// Level 14 starts where level 1 does.
inline constexpr std::array<LevelStartRow, kLevelCount> kLevelStarts{{
    {{96, 21, 150}, {0, 53, 0}, 90},
    {{124, 25, 231}, {0, 68, 0}, 90},
    {{465, 61, 171}, {0, -147, 0}, 70},
    {{467, 59, 167}, {0, -332, 0}, 60},
    {{371, 59, 8}, {0, -84, 0}, 80},
    {{57, 62, 197}, {0, -9, 0}, 50},
    {{189, 59, 413}, {0, 129, 0}, 60},
    {{134, 45, 195}, {-1, 104, 4}, 90},
    {{482, 19, 401}, {0, -41, 0}, 85},
    {{78, 34, 14}, {0, -34, 0}, 90},
    {{198, 59, 402}, {0, -139, 0}, 45},
    {{461, 59, 161}, {0, -39, 0}, 60},
    {{474, 57, 213}, {3, -2, 0}, 55},
    {{63, 62, 178}, {-1, -185, 0}, 80},
    {{124, 25, 231}, {0, 68, 0}, 100},
}};

}  // namespace vehicle
