// The consent module: information updates, forms on screen, the user's answers and injected errors.
#include "adsdk/consent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"

namespace adsdk {
namespace {

using testing::Harness;
using Journal = std::vector<std::string>;

// Runs the consent flow against the simulated SDK: an information update, loading a form, showing
// it, and the user's answer. The helpers turn the asynchronous update and load into plain calls by
// running the clock for the latency and handing back the result. Consent status and the content on
// screen live in the simulator, so steps within a test build on one another. A form can be loaded
// only after an update has reported one, and the callback from show needs a settle before its note
// can be checked.
class ConsentTest : public ::testing::Test {
 protected:
  // Results live on the heap: a completion that comes late must not write into a dead frame.
  std::optional<FormError> update() {
    // The outer optional says whether the completion ran, the inner one whether it brought an
    // error. An update that never completes would return nullopt just like a success, so the
    // expectation below is what tells the two apart.
    auto done = std::make_shared<std::optional<std::optional<FormError>>>();
    ConsentInformation::update(h_.sim, params_,
                               [done](std::optional<FormError> e) { *done = std::move(e); });
    h_.run_for(h_.sim.latency());
    EXPECT_TRUE(done->has_value()) << "update did not complete after the latency";
    return done->value_or(std::nullopt);
  }
  // Returns null when the load fails or does not complete in time. The caller's error is
  // overwritten in either case, with nullopt if none was reported.
  std::shared_ptr<ConsentForm> load_form(std::optional<FormError>* error = nullptr) {
    struct Result {
      std::shared_ptr<ConsentForm> form;
      std::optional<FormError> error;
    };
    auto result = std::make_shared<Result>();
    ConsentForm::load(h_.sim, [result](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
      result->form = std::move(f);
      result->error = std::move(e);
    });
    h_.run_for(h_.sim.latency());
    if (error) *error = result->error;
    return result->form;
  }
  // For the tag "form", a clean close notes "form dismissed" and a failure notes "form error"
  // followed by the message.
  ConsentForm::ShowCallback note_dismissal(const std::string& tag) {
    return [&host = h_.host, tag](std::optional<FormError> e) {
      host.note(tag + (e ? " error " + e->message : " dismissed"));
    };
  }

  Harness h_;
  ConsentRequestParameters params_{false,
                                   {DebugGeography::kEea, {"0123456789ABCDEF0123456789ABCDEF"}}};
};

TEST_F(ConsentTest, NothingIsKnownBeforeTheFirstUpdate) {
  EXPECT_EQ(ConsentInformation::consent_status(h_.sim), ConsentStatus::kUnknown);
  // The simulator has a form to offer by default, as later tests rely on, but it is not reported
  // until an update completes.
  EXPECT_FALSE(ConsentInformation::is_consent_form_available(h_.sim));
}

struct UpdateCase {
  bool required;
  bool form;
  ConsentStatus status;
};

// The cases share one simulator, so each update must replace the previous answer. The status
// follows the required setting alone; whether a form exists does not change it.
TEST_F(ConsentTest, UpdateTakesTheConfiguredAnswerAfterTheLatency) {
  const UpdateCase cases[] = {
      {false, true, ConsentStatus::kNotRequired},
      {true, true, ConsentStatus::kRequired},
      {true, false, ConsentStatus::kRequired},
      {false, false, ConsentStatus::kNotRequired},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.required) + std::to_string(c.form));
    h_.sim.set_consent_required(c.required);
    h_.sim.set_consent_form_available(c.form);
    EXPECT_EQ(update(), std::nullopt);
    EXPECT_EQ(ConsentInformation::consent_status(h_.sim), c.status);
    EXPECT_EQ(ConsentInformation::is_consent_form_available(h_.sim), c.form);
  }
  EXPECT_EQ(h_.sim.consent_updates(), 4);
  EXPECT_EQ(h_.sim.last_consent_parameters(), params_);
}

TEST_F(ConsentTest, RequiredFormShowsUntilDismissedAndStatusStays) {
  h_.sim.set_consent_required(true);
  update();
  auto form = load_form();
  ASSERT_NE(form, nullptr);
  form->show(note_dismissal("first"));
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kConsent);
  h_.run_for(5);
  EXPECT_TRUE(h_.host.journal().empty());  // no pause: the form is a dialog over the game
  ASSERT_TRUE(h_.sim.user_dismiss_consent());
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
  h_.settle();
  EXPECT_EQ(h_.host.journal(), (Journal{"first dismissed"}));
  EXPECT_EQ(ConsentInformation::consent_status(h_.sim), ConsentStatus::kRequired);
  // The first dismissal already cleared the screen, so there is nothing left to dismiss.
  EXPECT_FALSE(h_.sim.user_dismiss_consent());

  // The ad layer loads and shows a new form while consent is still required.
  auto again = load_form();
  ASSERT_NE(again, nullptr);
  ConsentStatus seen = ConsentStatus::kUnknown;
  again->show([&](std::optional<FormError> e) {
    EXPECT_FALSE(e);
    seen = ConsentInformation::consent_status(h_.sim);
  });
  ASSERT_TRUE(h_.sim.user_accept_consent());
  h_.settle();
  EXPECT_EQ(seen, ConsentStatus::kObtained);  // the status changed before the callback
  EXPECT_EQ(h_.sim.consent_form_loads(), 2);

  // Consent is still configured as required here, so an update that simply copied the setting
  // would put the status back to kRequired.
  update();  // a later update keeps what the user gave
  EXPECT_EQ(ConsentInformation::consent_status(h_.sim), ConsentStatus::kObtained);
}

TEST_F(ConsentTest, InjectedErrorsCarryTheirText) {
  h_.sim.set_consent_error(ConsentStep::kUpdate, "update broke");
  const auto e = update();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->to_string(), "update broke");
  EXPECT_EQ(e->code, kFormErrorInjected);
  EXPECT_EQ(ConsentInformation::consent_status(h_.sim), ConsentStatus::kUnknown);  // unchanged

  // An injected error stays until it is cleared with nullopt. The update must succeed before the
  // load is tested, or the load could fail for lack of a form instead of with the injected text.
  h_.sim.set_consent_error(ConsentStep::kUpdate, std::nullopt);
  h_.sim.set_consent_error(ConsentStep::kLoad, "load broke");
  update();
  std::optional<FormError> load_error;
  EXPECT_EQ(load_form(&load_error), nullptr);
  ASSERT_TRUE(load_error);
  EXPECT_EQ(load_error->message, "load broke");

  h_.sim.set_consent_error(ConsentStep::kLoad, std::nullopt);
  h_.sim.set_consent_error(ConsentStep::kShow, "show broke");
  auto form = load_form();
  ASSERT_NE(form, nullptr);
  form->show(note_dismissal("form"));
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kNone);
  h_.settle();
  // A failed show reports through the same callback as a dismissal, and the form does not reach
  // the screen.
  EXPECT_EQ(h_.host.journal(), (Journal{"form error show broke"}));
}

TEST_F(ConsentTest, NoFormToLoadWhenNoneIsAvailable) {
  h_.sim.set_consent_form_available(false);
  update();
  std::optional<FormError> error;
  EXPECT_EQ(load_form(&error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kFormErrorUnavailable);
}

TEST_F(ConsentTest, AFormShowsOnce) {
  update();
  auto form = load_form();
  ASSERT_NE(form, nullptr);
  form->show(note_dismissal("one"));
  // Dismissing first frees the screen, so the second show is refused because the form was used,
  // not because something else is showing.
  h_.sim.user_dismiss_consent();
  form->show(note_dismissal("two"));
  h_.settle();
  EXPECT_EQ(h_.host.journal(),
            (Journal{"one dismissed", "two error The consent form has already been shown."}));
}

TEST_F(ConsentTest, TheFormAndFullScreenAdsShareOneLayer) {
  update();
  std::shared_ptr<InterstitialAd> ad;
  // This load is still pending when load_form runs the clock, so one latency completes both.
  InterstitialAd::load(h_.sim, "i", {}, [&](auto a, auto) { ad = a; });
  auto form = load_form();
  ASSERT_NE(ad, nullptr);
  ASSERT_NE(form, nullptr);

  form->show(note_dismissal("form"));
  ad->on_failed_to_open = [&](const AdError& e) { h_.host.note("ad " + e.message()); };
  ad->show();
  h_.settle();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kConsent);
  h_.sim.user_dismiss_consent();

  std::shared_ptr<InterstitialAd> second;
  InterstitialAd::load(h_.sim, "i", {}, [&](auto a, auto) { second = a; });
  auto next_form = load_form();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(next_form, nullptr);
  second->show();
  next_form->show(note_dismissal("next"));
  h_.settle();
  EXPECT_EQ(h_.sim.onscreen(), Onscreen::kInterstitial);
  // The ad's refusal comes first because it was settled before the form was dismissed. The
  // dismissal is delivered while the next form loads, and "pause" comes from the second ad
  // opening. No resume follows, since that ad is still on screen at the end.
  EXPECT_EQ(h_.host.journal(),
            (Journal{"ad Another full-screen ad is already showing.", "form dismissed", "pause",
                     "next error Another full-screen content is on screen."}));
}

}  // namespace
}  // namespace adsdk
