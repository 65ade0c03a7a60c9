/*
 * Answers consent updates and form loads from the simulator's configuration, and keeps the single
 * consent form that can be on screen. Update and load read the configuration when called, wait out
 * the latency in the schedule, and then post their completion to the main thread. An update has to
 * be delivered before a load is requested, since the load looks at the availability that the
 * update wrote. A shown form keeps its callback in the simulator until one of the user actions
 * closes it. Posted completions check the link first, so they do nothing once the simulator is
 * gone.
 */
#include "adsdk/consent.h"

#include "adsdk/internal.h"
#include "adsdk/simulator.h"

namespace adsdk {
namespace {

// Only an absent text means no error; a present but empty text still fails the step, with an empty
// message.
std::optional<FormError> injected(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return FormError{kFormErrorInjected, *text};
}

}  // namespace

std::string_view to_string(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::kUnknown:
      return "unknown";
    case ConsentStatus::kRequired:
      return "required";
    case ConsentStatus::kNotRequired:
      return "notrequired";
    case ConsentStatus::kObtained:
      return "obtained";
  }
  return "unknown";
}

void ConsentInformation::update(Simulator& sdk, const ConsentRequestParameters& parameters,
                                UpdateCallback on_done) {
  sdk.assert_main_thread();
  ++sdk.consent_updates_;
  sdk.last_consent_parameters_ = parameters;
  // The answer is the configuration at request time; it takes effect when it is delivered.
  const std::optional<FormError> error =
      injected(sdk.consent_errors_[static_cast<std::size_t>(ConsentStep::kUpdate)]);
  // The lambda holds the link and copies of the answer instead of a reference to the simulator,
  // because it may run on the worker thread or after the simulator has gone.
  sdk.schedule([link = sdk.link_, error, required = sdk.consent_required_,
                available = sdk.consent_form_configured_, cb = std::move(on_done)](Host& host) {
    host.post_to_main([link, error, required, available, cb] {
      Simulator* s = link->sim;
      if (!s) return;
      if (!error) {
        // An answer the user has given survives later updates: with kObtained set, a delivery
        // saying consent is required changes only the availability.
        if (s->consent_status_ != ConsentStatus::kObtained) {
          s->consent_status_ = required ? ConsentStatus::kRequired : ConsentStatus::kNotRequired;
        }
        s->consent_form_available_ = available;
      }
      detail::fire(cb, error);
    });
  });
}

bool ConsentInformation::is_consent_form_available(const Simulator& sdk) {
  return sdk.consent_form_available_;
}

ConsentStatus ConsentInformation::consent_status(const Simulator& sdk) {
  return sdk.consent_status_;
}

void ConsentForm::load(Simulator& sdk, LoadCallback on_loaded) {
  sdk.assert_main_thread();
  ++sdk.consent_form_loads_;
  std::optional<FormError> error =
      injected(sdk.consent_errors_[static_cast<std::size_t>(ConsentStep::kLoad)]);
  // Availability is judged at the call, not at delivery, so a load made while the first update is
  // still pending fails even if that update arrives before it. An injected error wins over this
  // one.
  if (!error && !sdk.consent_form_available_) {
    error = FormError{kFormErrorUnavailable, std::string(kFormUnavailableText)};
  }
  sdk.schedule([link = sdk.link_, error, cb = std::move(on_loaded)](Host& host) {
    std::shared_ptr<ConsentForm> form;
    if (!error) form = std::make_shared<ConsentForm>(link);
    // The form goes along whole: one nobody keeps dies on the main thread.
    host.post_to_main([link, form = std::move(form), error, cb] {
      if (link->sim) detail::fire(cb, form, error);
    });
  });
}

// The form must be owned by a shared_ptr, as load makes it, for shared_from_this to work. With the
// simulator gone the call does nothing and the callback does not run.
void ConsentForm::show(ShowCallback on_dismissed) {
  if (Simulator* sim = link_ ? link_->sim : nullptr) {
    sim->show_consent_form(shared_from_this(), std::move(on_dismissed));
  }
}

void Simulator::show_consent_form(const std::shared_ptr<ConsentForm>& form,
                                  ConsentForm::ShowCallback cb) {
  assert_main_thread();
  // Failures are posted rather than called directly, so the caller's show has returned before its
  // callback runs.
  auto fail = [&](int code, std::string text) {
    post([link = link_, cb, error = FormError{code, std::move(text)}] {
      if (link->sim) detail::fire(cb, std::optional<FormError>(error));
    });
  };
  if (form->shown_) return fail(kFormErrorAlreadyUsed, std::string(kFormAlreadyUsedText));
  // Set before the remaining checks, so an attempt that fails below also spends the form and a
  // second try reports kFormErrorAlreadyUsed.
  form->shown_ = true;
  if (const auto& text = consent_errors_[static_cast<std::size_t>(ConsentStep::kShow)]) {
    return fail(kFormErrorInjected, *text);
  }
  if (onscreen() != Onscreen::kNone) {
    return fail(kFormErrorScreenBusy, std::string(kFormScreenBusyText));
  }
  // Success posts nothing: the callback waits here until finish_consent_form sends it.
  consent_on_screen_ = form;
  consent_on_dismissed_ = std::move(cb);
}

bool Simulator::user_dismiss_consent() {
  if (!finish_consent_form()) return false;
  tell_user_listener(UserActionKind::kConsentDismiss);
  return true;
}

bool Simulator::user_accept_consent() {
  // Checked before the status is written, so accepting with no form on screen leaves status and
  // choice as they were.
  if (!consent_on_screen_) return false;
  consent_status_ = ConsentStatus::kObtained;
  consent_choice_ = ConsentChoice::kAccepted;
  finish_consent_form();
  tell_user_listener(UserActionKind::kConsentAccept);
  return true;
}

// Saying no is an answer too: the form must not come back for a player who declined, or a player
// who will not consent could never get past it.
bool Simulator::user_decline_consent() {
  if (!consent_on_screen_) return false;
  consent_status_ = ConsentStatus::kObtained;
  consent_choice_ = ConsentChoice::kDeclined;
  finish_consent_form();
  tell_user_listener(UserActionKind::kConsentDecline);
  return true;
}

// Clears the answers only. A form on screen stays, injected errors stay, and an update still
// pending writes its result when it is delivered.
void Simulator::reset_consent() {
  assert_main_thread();
  consent_status_ = ConsentStatus::kUnknown;
  consent_form_available_ = false;
  consent_choice_ = ConsentChoice::kNone;
}

// The common end of dismiss, accept and decline. Accept and decline set status and choice before
// calling it, so the dismissal callback already sees the answer.
bool Simulator::finish_consent_form() {
  assert_main_thread();
  if (!consent_on_screen_) return false;
  consent_on_screen_.reset();
  post([link = link_, cb = std::move(consent_on_dismissed_)] {
    if (link->sim) detail::fire(cb, std::optional<FormError>());
  });
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  consent_on_dismissed_ = nullptr;
  return true;
}

}  // namespace adsdk
