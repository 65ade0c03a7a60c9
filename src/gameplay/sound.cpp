/*
 * A press flips soundct, then brings the audio pause and the two faces in line with it: soundon
 * shows while paused, soundoff while playing.
 */
#include "gameplay/sound.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "gameplay/switch_object.h"

void sound::reflect(engine::Reflector& r) {
  r.field("soundoff", soundoff);
  r.field("soundon", soundon);
  r.field("soundct", soundct);
  r.op("switching", [this] { switching(); });
}

void sound::switching() {
  const bool was = soundct;
  soundct = !was;
  // The test uses the state before the flip, so pausing goes with soundct becoming true.
  if (!was) {
    engine().audio().set_paused(true);
    switch_object(soundon, true);
    switch_object(soundoff, false);
    engine::Log::info("On");
  } else {
    engine().audio().set_paused(false);
    switch_object(soundon, false);
    switch_object(soundoff, true);
    engine::Log::info("Off");
  }
}
