#pragma once
// Opens http and https links in the desktop's default browser: the opener program (`xdg-open`)
// started with the URL as its one argument through posix_spawn, never through a shell, so nothing
// in a URL is ever interpreted. The start is injectable so tests need no browser.
#include <functional>
#include <string>
#include <vector>

#include "engine/status.h"

namespace engine {

class UrlOpener {
 public:
  // Starts `argv` (argv[0] looked up on PATH) and returns the child's process id.
  using Spawner = std::function<Expected<int>(const std::vector<std::string>& argv)>;
  static Spawner posix_spawner();

  explicit UrlOpener(std::string program = "xdg-open", Spawner spawner = posix_spawner());
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Starts the opener on `url`, with a log line either way. Refuses anything but an http or
  // https URL (kInvalidArgument) and reports a program that cannot be started.
  Status open(const std::string& url);

  // Collects openers that have finished, without waiting; one that exited with a failure (no
  // browser, say) gets an error line. Call now and then (the window does, every frame).
  void reap();
  // Openers started and not yet collected.
  std::size_t running() const { return children_.size(); }

 private:
  struct Child {
    int pid;
    std::string url;
  };
  std::string program_;
  Spawner spawner_;
  std::vector<Child> children_;
};

}  // namespace engine
