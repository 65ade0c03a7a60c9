#pragma once
// Values of the user-consent module.
#include <string>
#include <string_view>
#include <vector>

namespace adsdk {

enum class ConsentStatus { kUnknown, kRequired, kNotRequired, kObtained };
std::string_view to_string(ConsentStatus status);  // "unknown", "required", ...

enum class DebugGeography { kDisabled, kEea, kNotEea };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::kDisabled;
  std::vector<std::string> test_device_hashed_ids;
  bool operator==(const ConsentDebugSettings&) const = default;
};

struct ConsentRequestParameters {
  bool tag_under_age_of_consent = false;
  ConsentDebugSettings debug_settings;
  bool operator==(const ConsentRequestParameters&) const = default;
};

// An error of the consent module. Its text form is its message alone: the simulator's injected
// errors carry the scenario's text, and the ad layer logs the error as that text.
struct FormError {
  int code = 0;
  std::string message;
  const std::string& to_string() const { return message; }
  bool operator==(const FormError&) const = default;
};

// Codes of the consent module's errors.
inline constexpr int kFormErrorInjected = 1;     // the simulator was told to fail this step
inline constexpr int kFormErrorUnavailable = 2;  // load while no form is available
inline constexpr int kFormErrorAlreadyUsed = 3;  // a form is shown at most once
inline constexpr int kFormErrorScreenBusy = 4;   // something else holds the full-screen layer
inline constexpr std::string_view kFormUnavailableText = "No available form can be built.";
inline constexpr std::string_view kFormAlreadyUsedText = "The consent form has already been shown.";
inline constexpr std::string_view kFormScreenBusyText = "Another full-screen content is on screen.";

}  // namespace adsdk
