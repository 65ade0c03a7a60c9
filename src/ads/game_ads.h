#pragma once
// The game's calls into the ad layer. They go to the long-lived manager when there is one and
// read no result; a scene built without the manager (a unit test) simply asks for no ads.
namespace game_ads {

void show_small_banner();  // at the top-right
void show_large_banner();  // the medium rectangle at the bottom-right
void hide_large_banner();
void show_interstitial();
void level_pause();

}  // namespace game_ads
