/*
 * Checks a URL before it leaves the app: one that passes goes to the opener, or to the log when
 * none is set, and a refused one is logged with its control characters escaped.
 */
#include "engine/application.h"

#include <cctype>

#include "engine/log.h"

namespace engine {

const char* reachability_word(Reachability r) {
  switch (r) {
    case Reachability::kNotReachable:
      return "offline";
    case Reachability::kCarrierData:
      return "carrier";
    case Reachability::kLocalAreaNetwork:
      return "lan";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "lan";
}

Application::Application() : clock_([] { return std::chrono::system_clock::now(); }) {}

bool is_openable_url(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  // Unsigned bytes keep UTF-8 text, 0x80 and up, from comparing as negative and being refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string url_for_log(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // Byte 0x1f gives digits 1 and f.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Application::open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    Log::info("Refused to open URL \"" + url_for_log(url) + "\": only http and https links open");
    return;
  }
  if (opener_) {
    opener_(std::string(url));
  } else {
    Log::info("Open URL " + std::string(url));
  }
}

}  // namespace engine
