#pragma once
// Sound for the window: the synthesiser (tone_synth.h) on SDL's audio device. Every clip the game
// plays becomes a short tone, the clip "thud" a thud, and the hum follows the truck's engine.
// Without a sound device the game runs silent; that is not an error.
#include <SDL.h>

#include <string_view>

#include "engine/audio.h"
#include "render/tone_synth.h"

namespace render {

// What the front end plays when a cargo box strikes something.
inline constexpr std::string_view kThudClip = "thud";

class ToneAudio final : public engine::AudioBackend {
 public:
  ToneAudio();
  ~ToneAudio() override;
  ToneAudio(const ToneAudio&) = delete;
  ToneAudio& operator=(const ToneAudio&) = delete;

  bool available() const { return device_ != 0; }
  // engine::AudioBackend: the engine has already applied the global volume and pause.
  void play(std::string_view clip, float volume) override;
  // The hum; `level` carries the global volume and pause (0: silent).
  void set_engine(const EngineNote& note, float level);
  float engine_level() const;

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  ToneSynth synth_;  // guarded by the device lock
};

}  // namespace render
