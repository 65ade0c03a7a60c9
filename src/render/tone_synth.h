#pragma once
// The window's sound, made rather than played from files: a hum that follows the truck's engine
// (pitch from its speed, loudness and growl from its load), short pitched tones for the game's
// clips, and a low thud for a box that strikes something. Pure: the device's callback pulls the
// samples (tone_audio.h), and tests pull them directly.
#include <cstdint>
#include <vector>

#include "render/engine_note.h"

namespace render {

class ToneSynth {
 public:
  static constexpr std::size_t kMaxVoices = 16;

  explicit ToneSynth(int rate = 48000);
  void set_rate(int rate);
  int rate() const { return rate_; }

  // The hum's target; `level` is the global volume (0 silences it). Pitch and loudness glide to
  // it, so a change never clicks; a gear change is a quick drop, not a jump.
  void set_engine(const EngineNote& note, float level);
  float engine_level() const { return engine_level_; }
  // A short tone (a button's click), and a thud of `gain` 0..1.
  void tone(float hz, float gain);
  void thud(float gain);
  std::size_t voices() const { return voices_.size(); }

  void mix(float* out, int frames);

 private:
  struct Voice {
    bool thud = false;
    float hz = 0, gain = 0, age = 0, length = 0;
    float phase = 0, noise = 0;
  };
  float next_noise();
  float engine_sample(float dt);

  int rate_;
  std::vector<Voice> voices_;
  EngineNote target_;
  float engine_level_ = 0;
  float hz_ = kIdleHz, gain_ = 0, load_ = 0;
  float phase_ = 0, rumble_ = 0, noise_lp_ = 0;
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace render
