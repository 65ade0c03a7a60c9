// Crash safety of the saved state: a child process writes coins and progress in a loop and
// reports each acknowledged write through a pipe; it is killed with SIGKILL at random moments,
// and after every kill the store must open cleanly with every acknowledged write in it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;

// Continues from the last acknowledged value, as a restarted game continues from its save.
[[noreturn]] void child_writer(const std::string& path, int ack_fd, std::int32_t coins) {
  auto opened = engine::open_sqlite_store(path);
  if (!opened) _exit(3);
  while (true) {
    ++coins;
    (*opened)->set_int("TotalCoins", coins);
    (*opened)->set_int("level_number", coins % 15);
    (*opened)->set_float("Sound", static_cast<float>(coins % 100) / 100.0f);
    // Only after every set returned does the write count as acknowledged.
    if (write(ack_fd, &coins, sizeof coins) != sizeof coins) _exit(4);
  }
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
  const fs::path dir = fs::temp_directory_path() / ("truckgame-crash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite3").string();
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> delay_us(0, 12000);
  auto errors = std::make_shared<engine::CaptureSink>();
  const int sink = engine::Log::add_sink(errors);

  std::int32_t last_ack = 0;
  int kills = 0;
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      child_writer(path, fds[1], last_ack);
    }
    close(fds[1]);
    // Every other round lets the writer get going first, so kills land mid-loop as well as
    // during its start-up, however slow the build.
    if (round % 2 == 1) {
      std::int32_t first;
      if (read(fds[0], &first, sizeof first) == sizeof first) last_ack = first;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;
    ++kills;
    std::int32_t v;
    while (read(fds[0], &v, sizeof v) == sizeof v) last_ack = v;
    close(fds[0]);

    auto opened = engine::open_sqlite_store(path);
    ASSERT_TRUE(opened.ok()) << opened.message();
    const std::int32_t coins = (*opened)->get_int("TotalCoins");
    // Everything acknowledged is there; at most the one write in flight went further.
    ASSERT_GE(coins, last_ack) << "round " << round;
    ASSERT_LE(coins, last_ack + 1) << "round " << round;
    const std::int32_t level = (*opened)->get_int("level_number");
    ASSERT_TRUE(level == last_ack % 15 || level == (last_ack + 1) % 15) << "round " << round;
  }
  engine::Log::remove_sink(sink);
  EXPECT_EQ(kills, 200);
  EXPECT_GE(last_ack, 100) << "the writer barely ran";
  // Nothing was ever found corrupt: no file moved aside, no error line.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  for (const auto& l : errors->lines()) EXPECT_NE(l.level, engine::LogLevel::kError) << l.text;
  fs::remove_all(dir);
}

}  // namespace
