#include "ads/admob_ads_manager.h"
#include "ads/not_implemented_error.h"
#include "ads/video_tiers.h"

// The video slot: nothing loads it, so its three ads stay empty. Its show still writes the
// current tier's lines.

bool AdmobAdsManager::IsVideoAdReady() {
  // Low is taken whatever its flag says.
  const auto& ad = this->*row_of(video_table(), video_tiers().current()).ad;
  return ad && ad->can_show();
}

void AdmobAdsManager::ShowVideo() {
  if (AdTypes == AdType::NoAd) return;
  const TierFlags flags = video_tiers();
  if (!flags.any()) return;
  const VideoTier& t = row_of(video_table(), flags.current());
  write_line(t.show);
  report_event(t.show);
  const auto& ad = this->*t.ad;
  if (ad && ad->can_show()) {
    write_line(t.will_display);
    report_event(t.will_display);
    ForeGroundedAD = true;
    ad->show();
  }
}

void AdmobAdsManager::LoadVideo() {
  throw NotImplementedError("LoadVideo is not implemented");
}
