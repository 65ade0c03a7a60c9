#pragma once
// Global audio state (volume and pause, as the listener has them) and audio players. Headless
// players only count their plays; the window's backend turns them into short tones.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(std::string_view clip, float volume) = 0;
};

class Audio {
 public:
  float volume() const { return volume_; }
  // Volume is kept within 0..1; a value that is not a number counts as silence.
  void set_volume(float v);
  bool paused() const { return paused_; }
  void set_paused(bool p) { paused_ = p; }
  void set_backend(AudioBackend* b) { backend_ = b; }
  // Plays a clip through the backend if sound is audible; `loudness` (0..1) scales the volume.
  void emit(std::string_view clip, float loudness = 1.0f) const;

 private:
  float volume_ = 1.0f;
  bool paused_ = false;
  AudioBackend* backend_ = nullptr;
};

class AudioSource : public Component {
 public:
  std::string_view class_name() const override { return "AudioSource"; }
  std::string clip;
  // Starts `clip` from its beginning (a play still running restarts).
  void play();
  // Plays `c` once, overlapping whatever plays.
  void play_one_shot(std::string_view c);
  int plays() const { return plays_; }

 private:
  int plays_ = 0;
};

}  // namespace engine
