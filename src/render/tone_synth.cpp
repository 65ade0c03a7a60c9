#include "render/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kEngineLoudness = 0.16f;
constexpr float kClickSeconds = 0.06f;
constexpr float kThudSeconds = 0.28f;
// Glide time constants, seconds: pitch follows the engine quickly, loudness a little slower.
constexpr float kPitchGlide = 0.035f;
constexpr float kGainGlide = 0.08f;

float glide(float now, float target, float dt, float tau) {
  return now + (target - now) * std::min(1.0f, dt / tau);
}

}  // namespace

ToneSynth::ToneSynth(int rate) : rate_(rate > 0 ? rate : 48000) {}

void ToneSynth::set_rate(int rate) {
  if (rate > 0) rate_ = rate;
}

void ToneSynth::set_engine(const EngineNote& note, float level) {
  target_ = note;
  engine_level_ = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

void ToneSynth::tone(float hz, float gain) {
  if (voices_.size() < kMaxVoices)
    voices_.push_back({false, hz, 0.35f * std::clamp(gain, 0.0f, 1.0f), 0, kClickSeconds});
}

void ToneSynth::thud(float gain) {
  if (voices_.size() < kMaxVoices)
    voices_.push_back({true, 95, 0.8f * std::clamp(gain, 0.0f, 1.0f), 0, kThudSeconds});
}

float ToneSynth::next_noise() {
  // xorshift32: cheap, and the same every run.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
}

float ToneSynth::engine_sample(float dt) {
  hz_ = glide(hz_, target_.hz > 0 ? target_.hz : kIdleHz, dt, kPitchGlide);
  gain_ = glide(gain_, target_.gain * engine_level_, dt, kGainGlide);
  load_ = glide(load_, target_.load, dt, kGainGlide);
  phase_ = std::fmod(phase_ + hz_ * dt, 1.0f);
  rumble_ = std::fmod(rumble_ + 0.5f * hz_ * dt, 1.0f);
  const float p = phase_ * kTwoPi;
  // Under load the upper harmonics and the exhaust's noise come up: the engine growls.
  float s = std::sin(p) + (0.45f + 0.35f * load_) * std::sin(2 * p) +
            (0.2f + 0.3f * load_) * std::sin(3 * p) + 0.25f * load_ * std::sin(4 * p);
  noise_lp_ += (next_noise() - noise_lp_) * 0.08f;
  s += 0.9f * load_ * noise_lp_;
  // The cylinders' firing: a beat at half the fundamental.
  s *= 0.82f + 0.18f * std::sin(rumble_ * kTwoPi);
  return kEngineLoudness * gain_ * s;
}

void ToneSynth::mix(float* out, int frames) {
  const float dt = 1.0f / static_cast<float>(rate_);
  for (int i = 0; i < frames; ++i) {
    float s = engine_sample(dt);
    for (Voice& v : voices_) {
      if (v.age >= v.length) continue;  // done; dropped after this buffer
      if (v.thud) {
        // A falling low note with a knock of noise on top, both dying fast.
        const float hz = v.hz * (0.5f + 0.5f * std::exp(-v.age * 14));
        v.phase = std::fmod(v.phase + hz * dt, 1.0f);
        v.noise += (next_noise() - v.noise) * 0.15f;
        s += v.gain * (std::exp(-v.age * 16) * std::sin(v.phase * kTwoPi) +
                       0.6f * std::exp(-v.age * 45) * v.noise);
      } else {
        const float env = std::max(0.0f, 1.0f - v.age / v.length);
        s += v.gain * env * env * std::sin(kTwoPi * v.hz * v.age);
      }
      v.age += dt;
    }
    out[i] = std::clamp(s, -1.0f, 1.0f);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.age >= v.length; });
}

}  // namespace render
