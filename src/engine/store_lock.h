#pragma once
// One process at a time owns a store file: two copies of the game writing one store would each
// overwrite the other's progress. The owner holds an advisory lock on "<path>.lock", which holds
// its process id so that a second copy can say who has the store. The kernel drops the lock when
// the owner dies, however it dies, so a stale lock file never keeps the store shut.
#include <string>

#include "engine/status.h"

namespace engine {

class StoreLock {
 public:
  // Takes the lock of the store at `path`; kBusy naming the holder's process id when another
  // process (or another open store in this one) has it, kIo when the lock file cannot be made.
  static Expected<StoreLock> acquire(const std::string& path);

  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  // Removes the lock file and releases the lock.
  ~StoreLock();

  const std::string& lock_path() const { return lock_path_; }

 private:
  StoreLock(std::string lock_path, int fd) : lock_path_(std::move(lock_path)), fd_(fd) {}
  void release();

  std::string lock_path_;
  int fd_ = -1;
};

}  // namespace engine
