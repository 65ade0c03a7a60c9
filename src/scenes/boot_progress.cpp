/*
 * Adds up game time and sets the bar's width and caption from the same progress value, at the
 * start and on each update.
 */
#include "scenes/boot_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"

void BootProgress::reflect(engine::Reflector& r) {
  r.field("full_width", full_width);
  r.field("seconds", seconds);
}

void BootProgress::start() {
  elapsed_ = 0;
  show();
}

void BootProgress::update() {
  elapsed_ += engine().time().delta_time();
  show();
}

float BootProgress::progress() const {
  // Written with ! so that NaN counts as finished, like zero or a negative time.
  if (!(seconds > 0)) return 1;
  return std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
}

void BootProgress::show() {
  const float p = progress();
  if (fill) fill->rect.w = full_width * p;
  if (caption)
    caption->text = "Loading " + std::to_string(static_cast<int>(std::floor(p * 100))) + "%";
}
