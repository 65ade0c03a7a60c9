/*
 * Lays out, draws and takes input for full-screen ads, the consent form and banners, passing the
 * player's acts to the simulator. The simulator owns what is on screen. This layer keeps only the
 * timer and sent flags of the current ad, which track_onscreen resets when the ad changes, so the
 * entry points that use them call it first. Drawing and hit tests compute their rectangles with
 * the same functions, which keeps a button's picture and its click area together.
 */
#include "render/ad_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "render/ad_layout.h"
#include "render/ui_painter.h"

namespace render {
namespace {

// Both rewarded kinds share the countdown and the reward; for other kinds reward_seconds_left is 0
// and closing is possible at once.
bool is_rewarded(adsdk::Onscreen o) {
  return o == adsdk::Onscreen::kRewarded || o == adsdk::Onscreen::kRewardedInterstitial;
}

const char* format_title(adsdk::Onscreen o) {
  switch (o) {
    case adsdk::Onscreen::kInterstitial:
      return "Interstitial";
    case adsdk::Onscreen::kRewarded:
      return "Rewarded video";
    case adsdk::Onscreen::kRewardedInterstitial:
      return "Rewarded interstitial";
    case adsdk::Onscreen::kAppOpen:
      return "App open";
    default:
      return "";
  }
}

ImVec2 lo(const PixelRect& r) {
  return {r.x, r.y};
}
// ImGui's rectangle calls take two opposite corners, not a size: a rectangle at (10, 20) sized 100
// by 50 ends at (110, 70).
ImVec2 hi(const PixelRect& r) {
  return {r.x + r.w, r.y + r.h};
}

}  // namespace

FullScreenLayout full_screen_layout(adsdk::Onscreen what, int window_w, int window_h) {
  const float w = static_cast<float>(window_w), h = static_cast<float>(window_h);
  // Sizes are written for a 1280x720 window. The smaller ratio keeps them in proportion and inside
  // the window: 1920x1080 gives 1.5, while 1280x1024 stays at 1.
  const float unit = std::min(w / 1280.0f, h / 720.0f);
  FullScreenLayout l;
  if (what == adsdk::Onscreen::kConsent) {
    const float cw = 640 * unit, ch = 360 * unit;
    l.card = {(w - cw) / 2, (h - ch) / 2, cw, ch};
    // At 1280x720 the card spans (320, 180) to (960, 540), so the buttons start at y = 540 - 64 -
    // 32 = 444, accept at x = 660 and decline at x = 360.
    const float bw = 260 * unit, bh = 64 * unit, by = l.card.y + ch - bh - 32 * unit;
    l.accept = {l.card.x + cw - bw - 40 * unit, by, bw, bh};
    l.decline = {l.card.x + 40 * unit, by, bw, bh};
    const float x = 56 * unit;
    l.dismiss = {l.card.x + cw - x - 12 * unit, l.card.y + 12 * unit, x, x};
    return l;
  }
  l.card = {0, 0, w, h};
  // Large and labelled, in the corner where a close button is looked for.
  const float cw = 220 * unit, ch = 80 * unit;
  l.close = {w - cw - 24 * unit, 24 * unit, cw, ch};
  return l;
}

// Starts the timer and flags afresh when a different ad appears or the current one goes.
void AdLayer::track_onscreen() {
  const auto ad = sdk_.onscreen_ad();
  const std::shared_ptr<const adsdk::FullScreenAd> now = ad ? ad->ad : nullptr;
  // An expired weak pointer locks to null, which differs from a live ad, so a new ad at a reused
  // address still counts as new. When the old ad is already freed and nothing replaces it, both
  // pointers are null and only showing_ reveals the change.
  if (showing_ == (now != nullptr) && current_.lock() == now) return;
  current_ = now;
  showing_ = now != nullptr;
  shown_for_ = 0;
  impression_sent_ = false;
  reward_sent_ = false;
}

void AdLayer::advance(float real_seconds) {
  track_onscreen();
  if (!showing_) return;
  shown_for_ += real_seconds;
  // This threshold is the moment reward_seconds_left reaches 0, so the reward is granted in the
  // same call that makes the ad closable. The flag limits it to one grant per showing.
  if (is_rewarded(sdk_.onscreen()) && !reward_sent_ && shown_for_ >= kRewardSeconds) {
    reward_sent_ = true;
    acts_ += sdk_.user_reward();
  }
}

float AdLayer::reward_seconds_left() const {
  if (!showing_ || !is_rewarded(sdk_.onscreen())) return 0;
  return std::max(0.0f, kRewardSeconds - shown_for_);
}

void AdLayer::draw_banners(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h) {
  const adsdk::ScreenSize screen = sdk_.screen();
  for (const adsdk::BannerRecord& b : sdk_.visible_banners()) {
    if (!b.on_screen()) continue;
    const PixelRect r = banner_rect(b.size, b.position, screen, window_w, window_h);
    dl.AddRectFilled(lo(r), hi(r), IM_COL32(250, 250, 250, 255));
    dl.AddRect(lo(r), hi(r), IM_COL32(30, 110, 220, 255), 0, 0, 2);
    // The label grows with the banner up to a cap: a height of 50 gives 21, a height of 90 would
    // give 37.8 and is held at 36.
    const float size = std::min(r.h * 0.42f, 36.0f);
    draw_text_centred(dl, fonts, {r.x, r.y, r.w, r.h * 0.7f}, "Test Ad", size,
                      IM_COL32(30, 30, 30, 255));
    const std::string dims = std::to_string(b.size.width) + "x" + std::to_string(b.size.height);
    draw_text_centred(dl, fonts, {r.x, r.y + r.h * 0.6f, r.w, r.h * 0.4f}, dims.c_str(),
                      size * 0.5f, IM_COL32(90, 90, 90, 255));
    // insert reports true only for an id not seen before, so redrawing a banner each frame sends
    // one impression. The id stays recorded even if the simulator answers false.
    if (banner_impressions_.insert(b.id).second) acts_ += sdk_.banner_impression(b.id) ? 1 : 0;
  }
}

void AdLayer::draw_full_screen(ImDrawList& dl, const Fonts& fonts, int window_w, int window_h) {
  track_onscreen();
  const adsdk::Onscreen what = sdk_.onscreen();
  if (what == adsdk::Onscreen::kNone) return;
  const FullScreenLayout l = full_screen_layout(what, window_w, window_h);
  // Must match the unit in full_screen_layout, or text and corners would no longer fit the
  // rectangles it returns.
  const float unit = std::min(window_w / 1280.0f, window_h / 720.0f);
  if (what == adsdk::Onscreen::kConsent) {
    dl.AddRectFilled({0, 0}, {float(window_w), float(window_h)}, IM_COL32(0, 0, 0, 150));
    dl.AddRectFilled(lo(l.card), hi(l.card), IM_COL32(255, 255, 255, 255), 12 * unit);
    draw_text_centred(dl, fonts, {l.card.x, l.card.y + 24 * unit, l.card.w, 60 * unit},
                      "Your privacy", 40 * unit, IM_COL32(20, 20, 20, 255));
    draw_text_centred(
        dl, fonts, {l.card.x + 40 * unit, l.card.y + 110 * unit, l.card.w - 80 * unit, 40 * unit},
        "We and our partners use data to show you ads.", 24 * unit, IM_COL32(60, 60, 60, 255));
    draw_text_centred(
        dl, fonts, {l.card.x + 40 * unit, l.card.y + 150 * unit, l.card.w - 80 * unit, 40 * unit},
        "Do you consent to personalised ads?", 24 * unit, IM_COL32(60, 60, 60, 255));
    dl.AddRectFilled(lo(l.dismiss), hi(l.dismiss), IM_COL32(235, 235, 235, 255), 8 * unit);
    draw_text_centred(dl, fonts, l.dismiss, "X", 28 * unit, IM_COL32(60, 60, 60, 255));
    dl.AddRectFilled(lo(l.decline), hi(l.decline), IM_COL32(220, 220, 220, 255), 8 * unit);
    draw_text_centred(dl, fonts, l.decline, "Do not consent", 26 * unit, IM_COL32(30, 30, 30, 255));
    dl.AddRectFilled(lo(l.accept), hi(l.accept), IM_COL32(30, 110, 220, 255), 8 * unit);
    draw_text_centred(dl, fonts, l.accept, "Consent", 26 * unit, IM_COL32(255, 255, 255, 255));
    draw_text_centred(dl, fonts, {l.card.x, l.decline.y - 44 * unit, l.card.w, 32 * unit},
                      "Enter: consent   N: do not consent   Esc: close", 20 * unit,
                      IM_COL32(110, 110, 110, 255));
    // Leaves before the impression code below: the consent form is not an ad.
    return;
  }

  dl.AddRectFilled(lo(l.card), hi(l.card), IM_COL32(24, 28, 40, 255));
  const float cx = l.card.w / 2, cy = l.card.h / 2;
  dl.AddRectFilled({cx - 360 * unit, cy - 200 * unit}, {cx + 360 * unit, cy + 200 * unit},
                   IM_COL32(245, 245, 245, 255), 16 * unit);
  draw_text_centred(dl, fonts, {cx - 360 * unit, cy - 150 * unit, 720 * unit, 120 * unit},
                    "Test Ad", 96 * unit, IM_COL32(30, 30, 30, 255));
  draw_text_centred(dl, fonts, {cx - 360 * unit, cy, 720 * unit, 60 * unit}, format_title(what),
                    36 * unit, IM_COL32(30, 110, 220, 255));
  if (auto ad = sdk_.onscreen_ad())
    draw_text_centred(dl, fonts, {cx - 360 * unit, cy + 80 * unit, 720 * unit, 40 * unit},
                      ad->unit.c_str(), 20 * unit, IM_COL32(110, 110, 110, 255));

  const float left = reward_seconds_left();
  if (left > 0) {
    // Rounded up so the display never reads 0 while closing is still blocked: 3.2 seconds left
    // shows 4.
    const std::string n = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    // Reaches 200 units left of the close button to fit the longer text; at 1280x720 it runs from
    // x = 836 to 1256.
    const PixelRect r{l.close.x - 200 * unit, l.close.y, l.close.w + 200 * unit, l.close.h};
    dl.AddRectFilled(lo(r), hi(r), IM_COL32(0, 0, 0, 160), 8 * unit);
    draw_text_centred(dl, fonts, r, n.c_str(), 28 * unit, IM_COL32(255, 255, 255, 255));
  } else {
    dl.AddRectFilled(lo(l.close), hi(l.close), IM_COL32(0, 0, 0, 200), 12 * unit);
    dl.AddRect(lo(l.close), hi(l.close), IM_COL32(255, 255, 255, 230), 12 * unit, 0, 3 * unit);
    // The cross sits in the square at the button's left end, and the label starts 0.8 of the
    // height in. For a 220x80 button that is 64, leaving 16 free on the right.
    const float k = l.close.h * 0.18f;
    const ImVec2 c{l.close.x + l.close.h / 2, l.close.y + l.close.h / 2};
    dl.AddLine({c.x - k, c.y - k}, {c.x + k, c.y + k}, IM_COL32(255, 255, 255, 255), 5 * unit);
    dl.AddLine({c.x - k, c.y + k}, {c.x + k, c.y - k}, IM_COL32(255, 255, 255, 255), 5 * unit);
    draw_text_centred(dl, fonts,
                      {l.close.x + l.close.h * 0.8f, l.close.y, l.close.w - l.close.h, l.close.h},
                      "CLOSE", 30 * unit, IM_COL32(255, 255, 255, 255));
    draw_text_centred(
        dl, fonts,
        {l.close.x - 60 * unit, l.close.y + l.close.h + 4 * unit, l.close.w + 60 * unit, 30 * unit},
        "or press Esc / Enter", 20 * unit, IM_COL32(220, 220, 220, 255));
  }
  // Drawing repeats every frame, but the impression goes out once per showing, until
  // track_onscreen clears the flag.
  if (!impression_sent_) {
    impression_sent_ = true;
    acts_ += sdk_.user_impression();
  }
}

bool AdLayer::key(Key k) {
  // Without this, an ad opened since the last advance could inherit its predecessor's elapsed time
  // and be closable at once.
  track_onscreen();
  const adsdk::Onscreen what = sdk_.onscreen();
  if (what == adsdk::Onscreen::kNone) return false;
  if (what == adsdk::Onscreen::kConsent) {
    if (k == Key::kConfirm)
      sdk_.user_accept_consent();
    else if (k == Key::kDecline)
      sdk_.user_decline_consent();
    else
      sdk_.user_dismiss_consent();
    return true;
  }
  // A decline key, or any key during the countdown, does nothing to the ad yet is still consumed,
  // so the game below doesn't react to it.
  if (k != Key::kDecline && reward_seconds_left() <= 0) sdk_.user_close();
  return true;
}

// The same test as click uses for banners, but it reports nothing to the simulator.
bool AdLayer::banner_at(float x, float y, int window_w, int window_h) const {
  for (const adsdk::BannerRecord& b : sdk_.visible_banners())
    if (b.on_screen() &&
        banner_rect(b.size, b.position, sdk_.screen(), window_w, window_h).contains(x, y))
      return true;
  return false;
}

bool AdLayer::click(float x, float y, int window_w, int window_h) {
  track_onscreen();
  const adsdk::Onscreen what = sdk_.onscreen();
  if (what == adsdk::Onscreen::kConsent) {
    const FullScreenLayout l = full_screen_layout(what, window_w, window_h);
    if (l.accept.contains(x, y))
      sdk_.user_accept_consent();
    else if (l.decline.contains(x, y))
      sdk_.user_decline_consent();
    else if (l.dismiss.contains(x, y))
      sdk_.user_dismiss_consent();
    // A click beside the buttons is swallowed without answering the form.
    return true;
  }
  if (what != adsdk::Onscreen::kNone) {
    const FullScreenLayout l = full_screen_layout(what, window_w, window_h);
    if (l.close.contains(x, y)) {
      // During the countdown a click here is ignored rather than counted as a click on the ad.
      if (reward_seconds_left() <= 0) acts_ += sdk_.user_close();
    } else {
      acts_ += sdk_.user_click();
    }
    return true;
  }
  // Reached only with no full-screen layer. Where banners overlap, the first in the simulator's
  // list takes the click.
  for (const adsdk::BannerRecord& b : sdk_.visible_banners()) {
    if (!b.on_screen()) continue;
    if (banner_rect(b.size, b.position, sdk_.screen(), window_w, window_h).contains(x, y)) {
      acts_ += sdk_.user_click_banner(b.unit) > 0;
      return true;
    }
  }
  return false;
}

}  // namespace render
