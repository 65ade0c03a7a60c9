#pragma once
// The ad layer's event writer: turns a lifecycle event into its fixed short text on the engine
// log. It keeps no state, so the ads SDK's callbacks may call it as freely as the main thread.
#include <string>
#include <string_view>

#include "ads/admob_ga_events.h"

namespace engine {
class Reflector;
}

class AdmobGA_Helper {
 public:
  // Writes the event's text as one information line; an event without a text, or a value
  // outside the enumeration, writes nothing.
  static void GA_Log(AdmobGAEvents event);
  // Writes `text` unchanged as one information line.
  static void LogGAEvent(const std::string& text);
  // Both operations by name; `GA_Log` takes the event's value.
  static void reflect_static(engine::Reflector& r);
};

// The enumerator's own name, for dumps and diagnostics; empty for a value outside the enumeration.
std::string_view admob_ga_event_name(AdmobGAEvents event);
