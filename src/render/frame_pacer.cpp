#include "render/frame_pacer.h"

#include <algorithm>

namespace render {

std::string_view to_string(PaceMode mode) {
  switch (mode) {
    case PaceMode::kVsync:
      return "vsync";
    case PaceMode::kLimiter:
      return "limiter";
    case PaceMode::kUncapped:
      return "uncapped";
  }
  return "?";
}

double FramePacer::display_rate(int reported) {
  // Below 24 Hz or above 500 Hz a reported rate is more likely a driver's placeholder than a
  // screen.
  return reported >= 24 && reported <= 500 ? reported : kDefaultRateHz;
}

FramePacer::FramePacer(PaceMode mode, double rate_hz)
    : mode_(mode),
      rate_hz_(display_rate(static_cast<int>(rate_hz + 0.5))),
      period_(1.0 / rate_hz_) {}

double FramePacer::frame_done(double now) {
  switch (mode_) {
    case PaceMode::kUncapped:
      return 0;
    case PaceMode::kVsync: {
      if (!started_) {
        started_ = true;
        last_ = now;
        return 0;
      }
      if (now - last_ < kTooFast * period_) ++too_fast_;
      last_ = now;
      if (++probed_ < kProbeFrames) return 0;
      // Most frames of the probe came faster than the display can show them: the swap does not
      // wait. A few fast ones are normal (a swap that returns before the flip it queued).
      const bool held = too_fast_ * 2 <= probed_;
      probed_ = too_fast_ = 0;
      if (held) return 0;
      mode_ = PaceMode::kLimiter;
      fell_back_ = true;
      started_ = false;
      return frame_done(now);
    }
    case PaceMode::kLimiter: {
      if (!started_) {
        started_ = true;
        deadline_ = now + period_;
      } else {
        deadline_ += period_;
        // More than a frame behind (a slow frame, a stall): start afresh rather than rush to
        // catch up with frames that are gone.
        if (deadline_ < now - period_) deadline_ = now;
      }
      return std::max(0.0, deadline_ - now);
    }
  }
  return 0;
}

}  // namespace render
