/*
 * Starts a helper program on a web link and later collects its exit status without blocking. A
 * call to open first reaps finished children, then checks the URL, runs the spawner and records
 * the returned pid with its URL in children_. A later reap asks about each recorded pid and drops
 * those that have ended, so a program that starts but then fails shows up only in the log, not in
 * open's result.
 */
#include "engine/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/application.h"
#include "engine/log.h"

extern char** environ;

namespace engine {

UrlOpener::Spawner UrlOpener::posix_spawner() {
  return [](const std::vector<std::string>& argv) -> Expected<int> {
    if (argv.empty()) return make_error(ErrorKind::kInvalidArgument, "nothing to start");
    // The pointers borrow the strings in argv, which outlive the spawn call, and the list must end
    // in a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The browser gets none of the game's files and no terminal input; its messages still show.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns the error number itself instead of setting errno, so rc is what gets
    // tested and described.
    if (rc != 0)
      return make_error(rc == ENOENT ? ErrorKind::kNotFound : ErrorKind::kUnavailable,
                        "cannot start " + argv[0] + ": " + std::strerror(rc));
    return static_cast<int>(pid);
  };
}

UrlOpener::UrlOpener(std::string program, Spawner spawner)
    : program_(std::move(program)), spawner_(std::move(spawner)) {}

UrlOpener::~UrlOpener() {
  // An opener still running (some stay until the browser closes) is left to finish on its own.
  reap();
}

Status UrlOpener::open(const std::string& url) {
  reap();
  if (!is_openable_url(url)) {
    Log::error("Refused to open URL \"" + url_for_log(url) + "\": only http and https links open");
    return make_error(ErrorKind::kInvalidArgument, "not an http or https URL");
  }
  Expected<int> child = spawner_({program_, url});
  if (!child) {
    Log::error("Cannot open URL " + url + ": " + child.message());
    return child.status();
  }
  children_.push_back({*child, url});
  Log::info("Open URL " + url + " in the browser");
  return {};
}

void UrlOpener::reap() {
  std::erase_if(children_, [this](const Child& c) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once for a running child, the pid for one that has ended
    // and -1 on an error. Collecting an ended child here also keeps it from staying behind as a
    // zombie.
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    if (done == 0) return false;  // still running
    if (done < 0) return true;    // not ours to wait for (gone already)
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::error("The browser did not open URL " + c.url + ": " + program_ + " exited with " +
                 std::to_string(WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
      Log::error("The browser did not open URL " + c.url + ": " + program_ +
                 " was killed by signal " + std::to_string(WTERMSIG(status)));
    return true;
  });
}

}  // namespace engine
