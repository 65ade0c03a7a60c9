#pragma once
// The global time scales of the gameplay scene. The game never stops time outright: a near-zero
// scale freezes the countdown and the world while panels and real-time waits go on.
namespace time_scales {

inline constexpr float kPlaying = 1.0f;
// Pause and time-out.
inline constexpr float kStopped = 0.0001f;
// The end of a finish or a cargo drop.
inline constexpr float kEnded = 0.001f;

}  // namespace time_scales
