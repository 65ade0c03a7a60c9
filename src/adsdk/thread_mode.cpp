/*
 * Converts thread modes to and from exact, case-sensitive names; unknown text means the main
 * thread in the environment but nullopt in the parser.
 */
#include "adsdk/thread_mode.h"

#include <cstdlib>

namespace adsdk {

ThreadMode default_thread_mode() {
  const char* value = std::getenv("TRUCKGAME_SDK_THREAD");
  // Unset gives null, from which no string_view may be built.
  if (value == nullptr) return ThreadMode::kMain;
  const std::string_view v(value);
  if (v == "worker") return ThreadMode::kWorker;
  if (v == "free") return ThreadMode::kFree;
  return ThreadMode::kMain;
}

std::string_view to_string(ThreadMode mode) {
  switch (mode) {
    case ThreadMode::kWorker:
      return "worker";
    case ThreadMode::kFree:
      return "free";
    case ThreadMode::kMain:
      break;
  }
  // Also catches values outside the enumerators, so every path returns.
  return "main";
}

std::optional<ThreadMode> parse_thread_mode(std::string_view text) {
  if (text == "main") return ThreadMode::kMain;
  if (text == "worker") return ThreadMode::kWorker;
  if (text == "free") return ThreadMode::kFree;
  return std::nullopt;
}

}  // namespace adsdk
