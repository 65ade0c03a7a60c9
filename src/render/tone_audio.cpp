/*
 * Opens a mono float output through SDL and feeds it from the synthesiser. The game's calls change
 * the synthesiser under the device lock, and SDL's audio thread pulls samples through the
 * callback. A zero device_ marks failed setup and turns each public call into a no-op.
 */
#include "render/tone_audio.h"

#include <functional>
#include <string>

#include "engine/log.h"

namespace render {
namespace {

// Each clip gets its own pitch, so different sounds are told apart by ear.
float pitch_of(std::string_view clip) {
  // The remainder picks one of seven pitches from 600 to 1260 Hz; a remainder of 3 gives 930.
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
  want.freq = synth_.rate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &ToneAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::Log::info(std::string("render: no sound device (") + SDL_GetError() + ")");
    // Undone here because device_ stays 0 and the destructor then returns early.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens the device paused, so the rate is set before the callback first runs.
  synth_.set_rate(have.freq);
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
  if (clip == kThudClip) {
    synth_.thud(volume);
  } else {
    synth_.tone(pitch_of(clip), volume);
  }
  SDL_UnlockAudioDevice(device_);
}

void ToneAudio::set_engine(const EngineNote& note, float level) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  synth_.set_engine(note, level);
  SDL_UnlockAudioDevice(device_);
}

float ToneAudio::engine_level() const {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  const float level = synth_.engine_level();
  SDL_UnlockAudioDevice(device_);
  return level;
}

void ToneAudio::callback(void* self, Uint8* stream, int bytes) {
  // SDL holds the device lock during the callback, so none is taken here.
  static_cast<ToneAudio*>(self)->synth_.mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float)));
}

}  // namespace render
