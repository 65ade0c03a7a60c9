#pragma once
// The game's calls into the ad layer: the one seam between them. The game asks and reads no
// result. By default each call goes to the long-lived ad manager when there is one; a scene built
// without the manager (a unit test) simply asks for no ads. A test puts its own GameAds behind
// the calls for as long as a game_ads::Replacement lives.
namespace game_ads {

class GameAds {
 public:
  virtual ~GameAds() = default;
  virtual void show_small_banner() = 0;  // at the top-right
  virtual void show_large_banner() = 0;  // the medium rectangle at the bottom-right
  virtual void hide_large_banner() = 0;
  virtual void show_interstitial() = 0;
  virtual void level_pause() = 0;
  // False when there is no ad layer to ask.
  virtual bool show_app_open() = 0;
};

// The layer the calls go to now.
GameAds& current();

// Puts `ads` behind the calls until it ends; replacements nest.
class Replacement {
 public:
  explicit Replacement(GameAds& ads);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

 private:
  GameAds* previous_;
};

inline void show_small_banner() {
  current().show_small_banner();
}
inline void show_large_banner() {
  current().show_large_banner();
}
inline void hide_large_banner() {
  current().hide_large_banner();
}
inline void show_interstitial() {
  current().show_interstitial();
}
inline void level_pause() {
  current().level_pause();
}
inline bool show_app_open() {
  return current().show_app_open();
}

}  // namespace game_ads
