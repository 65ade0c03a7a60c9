#pragma once
// Sound for the window: every clip the game plays becomes a short generated tone, and a low hum
// follows the truck's engine. Without a sound device the game runs silent.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/audio.h"

namespace render {

class ToneAudio final : public engine::AudioBackend {
 public:
  ToneAudio();
  ~ToneAudio() override;
  ToneAudio(const ToneAudio&) = delete;
  ToneAudio& operator=(const ToneAudio&) = delete;

  bool available() const { return device_ != 0; }
  // engine::AudioBackend: the engine has already applied the global volume and pause.
  void play(std::string_view clip, float volume) override;
  // The hum: `level` 0 silences it; `pitch` 0..1 from idle to full throttle.
  void set_hum(float level, float pitch);

 private:
  struct Tone {
    float frequency, gain, age, length;
  };
  static void callback(void* self, Uint8* stream, int bytes);
  void mix(float* out, int frames);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::vector<Tone> tones_;  // guarded by the device lock
  float hum_level_ = 0, hum_pitch_ = 0;  // guarded by the device lock
  float hum_phase_ = 0, hum_gain_ = 0;   // audio thread only
};

}  // namespace render
