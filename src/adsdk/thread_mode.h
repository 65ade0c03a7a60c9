#pragma once
// Where the simulator finishes its loads before handing the results to the main thread.
//   kMain:   on the main thread, inside the frame's pump.
//   kWorker: on a worker thread while the frame waits for it, so every result reaches the game at
//            the same frame and in the same order as on the main thread.
//   kFree:   on a worker thread while frames go on; each result reaches the main-thread queue
//            whenever the worker is done, at whatever frame that is (at most kFreeLagSeconds of
//            real time after it was due: a frame waits for a completion older than that).
#include <optional>
#include <string_view>

namespace adsdk {

enum class ThreadMode { kMain, kWorker, kFree };

// How late a free-mode completion may reach the queue, in the host's real seconds (15 frames).
inline constexpr double kFreeLagSeconds = 0.25;

// The mode the environment variable TRUCKGAME_SDK_THREAD names ("worker" or "free"), else kMain.
// The thread-sanitizer run sets it so the whole suite exercises off-thread completions.
ThreadMode default_thread_mode();

std::string_view to_string(ThreadMode mode);  // "main", "worker", "free"
std::optional<ThreadMode> parse_thread_mode(std::string_view text);

}  // namespace adsdk
