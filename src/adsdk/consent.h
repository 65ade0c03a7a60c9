#pragma once
// The user-consent module: consent information (status, whether a form is available) kept per
// simulator, and consent forms. Completions arrive through Host::post_to_main.
#include <functional>
#include <memory>
#include <optional>

#include "adsdk/consent_types.h"
#include "adsdk/link.h"

namespace adsdk {

class Simulator;

class ConsentInformation {
 public:
  using UpdateCallback = std::function<void(std::optional<FormError>)>;

  // After the latency: the status and form availability become the simulator's configured ones
  // (a status the user already obtained stays obtained), then `on_done` runs with no error; or,
  // with an injected update error, `on_done` gets it and nothing changes.
  static void update(Simulator& sdk, const ConsentRequestParameters& parameters,
                     UpdateCallback on_done);
  // Both read the state of the last completed update (false / kUnknown before one).
  static bool is_consent_form_available(const Simulator& sdk);
  static ConsentStatus consent_status(const Simulator& sdk);
};

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
  using ShowCallback = std::function<void(std::optional<FormError>)>;

  // After the latency: a form, or none and an error (injected, or no form available).
  static void load(Simulator& sdk, LoadCallback on_loaded);

  explicit ConsentForm(std::shared_ptr<detail::Link> link) : link_(std::move(link)) {}

  // Puts the form on screen until the user dismisses or accepts it; `on_dismissed` runs then. It
  // runs at once with an error when the form was shown before, a show error is injected, or the
  // full-screen layer is taken.
  void show(ShowCallback on_dismissed);

 private:
  friend class Simulator;
  std::shared_ptr<detail::Link> link_;
  bool shown_ = false;
};

}  // namespace adsdk
