/*
 * Reads and writes the ads-off flag in the current engine's prefs, and exposes both operations to
 * the reflector.
 */
#include "ads/preference_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reflect.h"

bool PreferenceManager::GetAdsStatus() {
  engine::Engine* e = engine::Engine::current();
  // With no current engine, ads count as off.
  return e && e->prefs().get_int(RemoveAds, 0) == 0;
}

void PreferenceManager::SetAdsStatus(int value) {
  if (engine::Engine* e = engine::Engine::current()) e->prefs().set_int(RemoveAds, value);
}

void PreferenceManager::reflect_static(engine::Reflector& r) {
  r.op("GetAdsStatus", [] { return GetAdsStatus(); });
  r.op("SetAdsStatus", [](int v) { SetAdsStatus(v); });
}
