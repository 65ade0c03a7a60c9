/*
 * Finds a level's start by matching its stored index, and its time limit by checking the range
 * before indexing.
 */
#include "gameplay/level_table.h"

namespace levels {

const LevelStart* find_start(std::int32_t level) {
  for (const LevelStart& s : kStarts)
    if (s.index == level) return &s;
  return nullptr;
}

std::optional<std::int32_t> time_limit(std::int32_t level) {
  if (level < 0 || level >= kCount) return std::nullopt;
  return kTimeLimits[static_cast<std::size_t>(level)];
}

}  // namespace levels
