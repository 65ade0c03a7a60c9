#include "engine/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// The holder writes its id right after it takes the lock; a reader may come in between.
std::string holder_of(int fd) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

std::string system_error(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

}  // namespace

Expected<StoreLock> StoreLock::acquire(const std::string& path) {
  const std::string lock_path = path + ".lock";
  // The owner removes the file as it lets go; one who opened the file before that holds a lock
  // on a name that is gone, and must try again on the new file.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      return make_error(ErrorKind::kIo,
                        system_error("cannot create the lock file " + lock_path, errno));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err != EWOULDBLOCK) {
        ::close(fd);
        return make_error(ErrorKind::kIo, system_error("cannot lock " + lock_path, err));
      }
      const std::string pid = holder_of(fd);
      ::close(fd);
      return make_error(ErrorKind::kBusy,
                        "the store " + path + " is in use by " +
                            (pid.empty() ? std::string("another process") : "process " + pid) +
                            "; only one copy of the game can use a store at a time");
    }
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) != 0 || stat(lock_path.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
      const int err = errno;
      ::unlink(lock_path.c_str());
      ::close(fd);
      return make_error(ErrorKind::kIo, system_error("cannot write " + lock_path, err));
    }
    return StoreLock(lock_path, fd);
  }
  return make_error(ErrorKind::kBusy, "the store " + path +
                                          " keeps changing hands; only one copy of the game "
                                          "can use a store at a time");
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : lock_path_(std::move(other.lock_path_)), fd_(other.fd_) {
  other.fd_ = -1;
}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    release();
    lock_path_ = std::move(other.lock_path_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

StoreLock::~StoreLock() {
  release();
}

// Unlinked while still held, so that nobody can take the lock on a file that is about to go.
void StoreLock::release() {
  if (fd_ < 0) return;
  ::unlink(lock_path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
