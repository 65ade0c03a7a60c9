#include "ads/constantss.h"

#include "engine/reflect.h"

std::string Constantss::adsRemoteConfigStatus = "1";
bool Constantss::isGamePaused = false;
bool Constantss::isAdPlaying = false;
bool Constantss::showInterstitial = true;

void Constantss::restore_statics() {
  adsRemoteConfigStatus = "1";
  isGamePaused = false;
  isAdPlaying = false;
  showInterstitial = true;
}

void Constantss::reflect_static(engine::Reflector& r) {
  r.field("adsRemoteConfigStatus", adsRemoteConfigStatus);
  r.field("isGamePaused", isGamePaused);
  r.field("isAdPlaying", isAdPlaying);
  r.field("showInterstitial", showInterstitial);
}
