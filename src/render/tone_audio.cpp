#include "render/tone_audio.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/log.h"

namespace render {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kClickSeconds = 0.06f;
constexpr float kHumIdleHz = 48.0f;
constexpr float kHumTopHz = 120.0f;
constexpr std::size_t kMaxTones = 16;

// Each clip gets its own pitch, so different sounds are told apart by ear.
float pitch_of(std::string_view clip) {
  const std::size_t h = std::hash<std::string_view>{}(clip);
  return 600.0f + static_cast<float>(h % 7) * 110.0f;
}

}  // namespace

ToneAudio::ToneAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::info(std::string("render: no sound (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &ToneAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::Log::info(std::string("render: no sound device (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
}

ToneAudio::~ToneAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ToneAudio::play(std::string_view clip, float volume) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  if (tones_.size() < kMaxTones) tones_.push_back({pitch_of(clip), 0.35f * volume, 0, kClickSeconds});
  SDL_UnlockAudioDevice(device_);
}

void ToneAudio::set_hum(float level, float pitch) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  hum_level_ = std::clamp(level, 0.0f, 1.0f);
  hum_pitch_ = std::clamp(pitch, 0.0f, 1.0f);
  SDL_UnlockAudioDevice(device_);
}

void ToneAudio::callback(void* self, Uint8* stream, int bytes) {
  static_cast<ToneAudio*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void ToneAudio::mix(float* out, int frames) {
  const float dt = 1.0f / static_cast<float>(rate_);
  const float hum_hz = kHumIdleHz + (kHumTopHz - kHumIdleHz) * hum_pitch_;
  for (int i = 0; i < frames; ++i) {
    // The hum's loudness glides, so switching it on or off does not click.
    hum_gain_ += (0.12f * hum_level_ - hum_gain_) * 0.001f;
    hum_phase_ = std::fmod(hum_phase_ + hum_hz * dt, 1.0f);
    // A soft sawtooth: fundamental and two overtones.
    const float p = hum_phase_ * kTwoPi;
    float s = hum_gain_ * (std::sin(p) + 0.5f * std::sin(2 * p) + 0.25f * std::sin(3 * p));
    for (Tone& t : tones_) {
      const float env = std::max(0.0f, 1.0f - t.age / t.length);
      s += t.gain * env * env * std::sin(kTwoPi * t.frequency * t.age);
      t.age += dt;
    }
    out[i] = std::clamp(s, -1.0f, 1.0f);
  }
  std::erase_if(tones_, [](const Tone& t) { return t.age >= t.length; });
}

}  // namespace render
