#pragma once
// The ad requests of the gameplay scene, through the long-lived manager. The manager is made in
// the boot scene; a gameplay scene built without it (a unit test) simply asks for no ads.
namespace ad_calls {

void show_interstitial();
void show_large_banner();
void hide_large_banner();

}  // namespace ad_calls
