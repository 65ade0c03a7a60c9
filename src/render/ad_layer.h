#pragma once
// The ads as the player sees them: the simulator's banners as "Test Ad" rectangles, the
// full-screen ad on top of everything with its close button, and the consent form as a dialog.
// It reports what the player does to the simulator: the first frame an ad is drawn is its
// impression; a rewarded ad counts down, then grants the reward, then may be closed.
#include <cstdint>
#include <memory>
#include <set>

#include "adsdk/simulator.h"
#include "render/canvas_layout.h"

struct ImDrawList;
#include "render/fonts.h"

namespace render {

// Seconds a rewarded ad plays before its reward and its close button.
inline constexpr float kRewardSeconds = 5.0f;

struct FullScreenLayout {
  PixelRect card;
  PixelRect close;    // the close button (or, before the reward, the countdown)
  PixelRect accept;   // consent form only
  PixelRect decline;  // consent form only: "Do not consent", a choice as final as accepting
  PixelRect dismiss;  // consent form only: the card's close cross, which answers nothing
};
FullScreenLayout full_screen_layout(adsdk::Onscreen what, int window_w, int window_h);

class AdLayer {
 public:
  explicit AdLayer(adsdk::Simulator& sdk) : sdk_(sdk) {}

  // Real time passes for the ad on screen (the game behind it may be paused).
  void advance(float real_seconds);
  // Banners draw under the full-screen layer; call draw_banners, then the UI's overlays, then
  // draw_full_screen.
  void draw_banners(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h);
  void draw_full_screen(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h);

  // A click at (x, y); true when the ads took it (anything on the full-screen layer takes all).
  bool click(float x, float y, int window_w, int window_h);
  // A key while the full-screen layer holds something: Escape and Enter (a gamepad's B comes as
  // Escape) close an ad that may be closed now; on the consent form Enter accepts and Escape
  // dismisses. True when the key was for the ads (then the game below gets none).
  enum class Key { kClose, kConfirm, kDecline };
  bool key(Key k);
  // Whether (x, y) lies on a banner on screen.
  bool banner_at(float x, float y, int window_w, int window_h) const;
  // Whether the full-screen layer holds anything: then the game below gets no input.
  bool covering() const { return sdk_.onscreen() != adsdk::Onscreen::kNone; }
  // Seconds until a rewarded ad may be closed (0 when it may, or for other kinds).
  float reward_seconds_left() const;
  // How many times it has told the SDK of the player's act on an ad (a full-screen ad's
  // impression, reward, click or close, a banner's impression or click); the window runs what
  // those posted at once while the app is paused, as the scenario runner's `ad` and `banner` do.
  long acts() const { return acts_; }

 private:
  void track_onscreen();

  adsdk::Simulator& sdk_;
  // The full-screen ad being shown. Held weakly: a new ad may reuse a closed one's address.
  std::weak_ptr<const adsdk::FullScreenAd> current_;
  bool showing_ = false;
  float shown_for_ = 0;  // real seconds it has been on screen
  bool impression_sent_ = false;
  bool reward_sent_ = false;
  std::set<std::uint64_t> banner_impressions_;
  long acts_ = 0;
};

}  // namespace render
