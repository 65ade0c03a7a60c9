#pragma once
// The numbers scenario commands take, each with its range. Every number is finite; a wait or a
// run of frames is at most one simulated day, so a typo cannot hang a run, and the clocks and the
// time scale stay far inside what their integer ticks can hold.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace app {

struct NumberRange {
  double lo;
  double hi;
  std::string_view what;  // "seconds to wait", named in the error
};

inline constexpr double kSecondsPerDay = 86400;
inline constexpr double kMaxWaitSeconds = kSecondsPerDay;
inline constexpr double kMaxFrames = kSecondsPerDay * 60;
// The UTC clock moves at most a hundred years in all, well inside what a system clock holds.
inline constexpr double kMaxClockAdvanceSeconds = 36525 * kSecondsPerDay;
inline constexpr double kMaxTimeScale = 100;
inline constexpr double kMaxLatencySeconds = kSecondsPerDay;
inline constexpr double kMaxPaidMicros = 1e12;
inline constexpr double kMaxCount = 2147483647;
inline constexpr double kMaxCoordinate = 1e6;

inline constexpr NumberRange kWaitSeconds{0, kMaxWaitSeconds, "seconds to wait"};
inline constexpr NumberRange kFrameCount{0, kMaxFrames, "frames"};
inline constexpr NumberRange kClockSeconds{0, kMaxClockAdvanceSeconds, "seconds to move the clock"};
inline constexpr NumberRange kTimeScale{0, kMaxTimeScale, "time scale"};
inline constexpr NumberRange kLatencySeconds{0, kMaxLatencySeconds, "seconds of latency"};
inline constexpr NumberRange kPaidMicros{0, kMaxPaidMicros, "micros"};
inline constexpr NumberRange kCount{0, kMaxCount, "count"};
inline constexpr NumberRange kVolume{0, 1, "volume"};
inline constexpr NumberRange kCoordinate{-kMaxCoordinate, kMaxCoordinate, "coordinate"};
inline constexpr NumberRange kSliderValue{-kMaxCoordinate, kMaxCoordinate, "slider value"};

// The number in `text`, read as a float the way the engine reads field values (so that a wait of
// 0.55 s is the same number of frames it always was), and within `range`.
engine::Expected<double> parse_number(std::string_view text, const NumberRange& range);
// The same for a whole number: no fraction, no exponent.
engine::Expected<std::int64_t> parse_whole(std::string_view text, const NumberRange& range);

}  // namespace app
