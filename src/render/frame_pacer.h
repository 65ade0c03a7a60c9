#pragma once
// How fast the window draws: in step with the display where vsync works, else no faster than the
// display's rate (60 Hz when the display does not say). A driver may accept a swap interval and
// still return from every swap at once (software OpenGL on a virtual X server does), so whether
// vsync holds is judged from the frames themselves, and the limiter takes over when it does not.
// Pure: the caller passes the clock, so the decisions can be tested without a window.
#include <string_view>

namespace render {

enum class PaceMode {
  kVsync,     // the swap waits for the display; nothing to add
  kLimiter,   // sleep until the next frame is due
  kUncapped,  // as fast as the machine goes (the benchmark's baseline)
};
std::string_view to_string(PaceMode mode);

class FramePacer {
 public:
  static constexpr double kDefaultRateHz = 60;
  // Frames looked at before vsync is judged, and the share of the display's period below which a
  // frame counts as not held by vsync.
  static constexpr int kProbeFrames = 30;
  static constexpr double kTooFast = 0.7;

  // `rate_hz` is the display's refresh rate; 0 or an implausible value means unknown.
  FramePacer(PaceMode mode, double rate_hz);

  // A sane refresh rate for `reported` (SDL reports 0 when it does not know).
  static double display_rate(int reported);

  // Call once per frame, after it was presented, with the current time in seconds. Returns the
  // seconds to sleep before the next frame starts (0 when none).
  double frame_done(double now);

  PaceMode mode() const { return mode_; }
  double rate_hz() const { return rate_hz_; }
  // True once vsync was found not to hold the rate and the limiter took over.
  bool fell_back() const { return fell_back_; }

 private:
  PaceMode mode_;
  double rate_hz_;
  double period_;
  bool fell_back_ = false;
  bool started_ = false;
  double last_ = 0;      // when the previous frame was done (vsync probe)
  double deadline_ = 0;  // when the next frame is due (limiter)
  int probed_ = 0;
  int too_fast_ = 0;
};

}  // namespace render
