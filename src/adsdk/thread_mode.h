#pragma once
// Where the simulator finishes its loads before handing the results to the main thread.
#include <optional>
#include <string_view>

namespace adsdk {

enum class ThreadMode { kMain, kWorker };

// kWorker when the environment variable TRUCKGAME_SDK_THREAD is "worker", else kMain. The thread
// sanitizer run sets it so the whole suite exercises off-thread completions.
ThreadMode default_thread_mode();

std::string_view to_string(ThreadMode mode);  // "main", "worker"
std::optional<ThreadMode> parse_thread_mode(std::string_view text);

}  // namespace adsdk
