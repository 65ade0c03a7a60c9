#pragma once
// What the application offers the game: opening a URL outside the app, quitting, network
// reachability, pause state and the UTC clock. The clock is injectable so tests can move it.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class Reachability { kNotReachable, kCarrierData, kLocalAreaNetwork };

// The word a scenario's `net` command takes for it, as recordings and the inspector write it:
// "offline", "carrier" or "lan".
const char* reachability_word(Reachability r);

using UtcTime = std::chrono::system_clock::time_point;

class Application {
 public:
  Application();

  // Hands `url` to the opener (the window's starts the browser, see url_opener.h; without one the
  // URL is only logged). Only http and https URLs are opened; anything else is refused with a log
  // line.
  void open_url(std::string_view url);
  void set_url_opener(std::function<void(const std::string&)> opener) {
    opener_ = std::move(opener);
  }

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  Reachability reachability() const { return reachability_; }
  void set_reachability(Reachability r) { reachability_ = r; }

  UtcTime utc_now() const { return clock_() + offset_; }
  void set_utc_clock(std::function<UtcTime()> clock) { clock_ = std::move(clock); }
  void advance_utc(std::chrono::milliseconds by) { offset_ += by; }

  bool paused() const { return paused_; }

 private:
  friend class Engine;
  std::function<void(const std::string&)> opener_;
  std::function<UtcTime()> clock_;
  std::chrono::milliseconds offset_{0};
  Reachability reachability_ = Reachability::kLocalAreaNetwork;
  bool quit_requested_ = false;
  bool paused_ = false;
};

// http:// or https:// followed by a host, and no control characters or spaces.
bool is_openable_url(std::string_view url);
// `url` fit for a log line: control characters (and DEL) as \xNN.
std::string url_for_log(std::string_view url);

}  // namespace engine
