/*
 * Formats an ad error as one line, leaving out its domain.
 */
#include "adsdk/ad_error.h"

namespace adsdk {

std::string AdError::to_string() const {
  return "Code: " + std::to_string(code_) + ", Message: " + message_;
}

}  // namespace adsdk
