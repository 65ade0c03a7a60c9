/*
 * Plays reach the backend at the global volume times a loudness; sources count each play, heard or
 * not.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

void Audio::set_volume(float v) {
  volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void Audio::emit(std::string_view clip, float loudness) const {
  // Volume 0.5 with loudness 0.5 gives 0.25; NaN would slip through clamp.
  const float v = volume_ * (std::isnan(loudness) ? 0.0f : std::clamp(loudness, 0.0f, 1.0f));
  if (backend_ && !paused_ && v > 0.0f) backend_->play(clip, v);
}

void AudioSource::play() {
  ++plays_;
  engine().audio().emit(clip);
}

void AudioSource::play_one_shot(std::string_view c) {
  ++plays_;
  engine().audio().emit(c);
}

}  // namespace engine
