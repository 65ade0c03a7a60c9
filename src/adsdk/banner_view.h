#pragma once
// A banner view: created for an ad unit, a size and a position, then loaded, shown, hidden and
// moved. A new view is shown, as on a phone, and appears once it holds an ad; the ad layer hides
// it right after its first request. The platform owns the view: it stays alive (and on screen, if
// shown) until destroy(), even when the ad layer forgets it.
//
// Events are set on the main thread and delivered through Host::post_to_main; a destroyed view
// gets none.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/ad_position.h"
#include "adsdk/ad_request.h"
#include "adsdk/ad_size.h"
#include "adsdk/ad_value.h"
#include "adsdk/link.h"
#include "adsdk/response_info.h"

namespace adsdk {

class Simulator;

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(Simulator& sdk, std::string unit_id, AdSize size,
                                            AdPosition position);

  // Made by create() only.
  BannerView(std::shared_ptr<detail::Link> link, std::uint64_t id, std::string unit, AdSize size,
             AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // A request: after the latency, on_loaded or on_load_failed as the fill script says.
  void load_ad(const AdRequest& request);
  // show() and set_position() throw SdkError while the simulator injects that fault.
  void show();
  void hide();
  void set_position(AdPosition position);
  void destroy();

  std::uint64_t id() const { return id_; }
  const std::string& unit_id() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const { return visible_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // The response of the last successful load; none before one.
  const std::optional<ResponseInfo>& response_info() const { return response_; }
  // On screen: shown and holding an ad.
  bool on_screen() const { return visible_ && loaded_; }
  // The load request that brought the ad it holds; 0 before one.
  std::uint64_t request() const;

  std::function<void()> on_loaded;
  std::function<void(const LoadAdError&)> on_load_failed;
  std::function<void()> on_clicked;
  std::function<void()> on_full_screen_closed;  // the user is back from what a click opened
  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_impression;

 private:
  friend class Simulator;
  Simulator* sim() const { return link_ ? link_->sim : nullptr; }
  // `request`: the load request answered; 0 for a failed refresh, which answers none.
  void apply_load(const std::optional<ResponseInfo>& response,
                  const std::optional<LoadAdError>& error, std::uint64_t request);
  void note_screen(bool was_on);

  std::shared_ptr<detail::Link> link_;
  std::uint64_t id_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
  std::optional<ResponseInfo> response_;
};

}  // namespace adsdk
