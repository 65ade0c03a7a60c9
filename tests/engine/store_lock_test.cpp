// One process at a time owns a store. A second opener, in another process or in this one, is
// refused with the holder's process id and changes nothing; the lock goes with its holder, even
// one killed with SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs.h"
#include "engine/prefs_test_support.h"

namespace engine::test {
namespace {

using StoreLockTest = PrefsFixture;

// A child process that opens the store, writes one value, tells the parent, and waits to be killed.
pid_t start_holder(const std::string& path) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    auto opened = open_sqlite_store(path);
    if (!opened) _exit(3);
    (*opened)->set_int("TotalCoins", 700);
    const char ready = 'r';
    if (write(fds[1], &ready, 1) != 1) _exit(4);
    while (true) pause();
  }
  close(fds[1]);
  char ready = 0;
  EXPECT_EQ(read(fds[0], &ready, 1), 1);
  close(fds[0]);
  return pid;
}

void kill_holder(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST_F(StoreLockTest, ASecondProcessIsToldWhichProcessHoldsTheStore) {
  const pid_t holder = start_holder(store_path());
  const std::string before = read_file(store_path());
  const auto second = open_sqlite_store(store_path());
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.kind(), ErrorKind::kBusy);
  EXPECT_EQ(second.message(), "the store " + store_path() + " is in use by process " +
                                  std::to_string(holder) +
                                  "; only one copy of the game can use a store at a time");
  // Nothing was checked, moved aside or written by the refused opener.
  EXPECT_TRUE(read_file(store_path()) == before);
  EXPECT_TRUE(errors().empty());

  kill_holder(holder);
  // The kernel dropped the dead holder's lock; its lock file, left behind, does not stand in the
  // way, and its last write is there.
  EXPECT_TRUE(fs::exists(store_path() + ".lock"));
  auto store = open_ok(store_path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->get_int("TotalCoins"), 700);
}

TEST_F(StoreLockTest, ASecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses) {
  auto first = open_ok(store_path());
  const auto second = open_sqlite_store(store_path());
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.message().find("is in use by process " + std::to_string(getpid())),
            std::string::npos)
      << second.message();
  first.reset();
  // Closing removes the lock file along with the lock.
  EXPECT_FALSE(fs::exists(store_path() + ".lock"));
  EXPECT_TRUE(open_ok(store_path()));
}

// Two stores in one folder are two locks.
TEST_F(StoreLockTest, EachStoreFileHasItsOwnLock) {
  auto a = open_ok((dir_ / "a.sqlite3").string());
  auto b = open_ok((dir_ / "b.sqlite3").string());
  EXPECT_TRUE(a && b);
}

}  // namespace
}  // namespace engine::test
