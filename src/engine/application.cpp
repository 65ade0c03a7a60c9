#include "engine/application.h"

#include <cctype>

#include "engine/log.h"

namespace engine {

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
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void Application::open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    Log::info("Refused to open URL \"" + std::string(url) + "\": only http and https links open");
    return;
  }
  if (opener_) {
    opener_(std::string(url));
  } else {
    Log::info("Open URL " + std::string(url));
  }
}

}  // namespace engine
