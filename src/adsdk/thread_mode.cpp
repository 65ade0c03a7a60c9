#include "adsdk/thread_mode.h"

#include <cstdlib>

namespace adsdk {

ThreadMode default_thread_mode() {
  const char* value = std::getenv("TRUCKGAME_SDK_THREAD");
  return value != nullptr && std::string_view(value) == "worker" ? ThreadMode::kWorker
                                                                 : ThreadMode::kMain;
}

std::string_view to_string(ThreadMode mode) {
  return mode == ThreadMode::kWorker ? "worker" : "main";
}

std::optional<ThreadMode> parse_thread_mode(std::string_view text) {
  if (text == "main") return ThreadMode::kMain;
  if (text == "worker") return ThreadMode::kWorker;
  return std::nullopt;
}

}  // namespace adsdk
