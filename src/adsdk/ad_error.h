#pragma once
// Errors the SDK hands to the ad layer. Their text form, used in the ad layer's log lines, is
//   "Code: <code>, Message: <message>"        e.g. "Code: 3, Message: No fill."
// and message() alone gives the message. The domain is always kErrorDomain.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace adsdk {

inline constexpr std::string_view kErrorDomain = "adsdk";

// One row of the SDK's error table.
struct ErrorKind {
  int code;
  std::string_view message;
};

// Load failures (LoadAdError).
inline constexpr ErrorKind kNetworkError{2, "Network error."};
inline constexpr ErrorKind kNoFill{3, "No fill."};

// Full-screen show failures (AdError, through on_failed_to_open).
inline constexpr ErrorKind kShowFailed{0, "Ad failed to show."};
inline constexpr ErrorKind kAdReused{1, "The ad has already been shown."};
inline constexpr ErrorKind kAdNotReady{2, "The ad is not ready."};
inline constexpr ErrorKind kAnotherAdShowing{3, "Another full-screen ad is already showing."};

class AdError {
 public:
  AdError(int code, std::string message, std::string domain = std::string(kErrorDomain))
      : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}
  explicit AdError(ErrorKind kind) : AdError(kind.code, std::string(kind.message)) {}

  int code() const { return code_; }
  const std::string& message() const { return message_; }
  const std::string& domain() const { return domain_; }
  std::string to_string() const;

  bool operator==(const AdError&) const = default;

 private:
  int code_;
  std::string message_;
  std::string domain_;
};

// A failed load; the same shape as AdError, a distinct type so signatures say which it is.
class LoadAdError : public AdError {
 public:
  using AdError::AdError;
};

// Thrown by BannerView::show() and set_position() only while the simulator injects that fault:
// the ad layer must survive an SDK call that raises.
class SdkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace adsdk
