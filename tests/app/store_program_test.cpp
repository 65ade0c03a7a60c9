// The program on a store it cannot write, or that another process owns, and on bad settings:
// it says so, exits non-zero, and never prints progress as saved that was not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;

// The tests start the real game binary as a child process and judge it by its exit code, stdout
// and stderr. Each one first puts the store or settings into a bad state inside the fixture's
// scratch directory, then calls run_program, which waits for the child and collects its output.
// The store is spoiled by a lock from a second SQLite connection, by a file size limit, or by this
// test process holding it open. Exit code 3 means the demo ran but could not save, and 2 that the
// program refused to start.
struct ProgramRun {
  int exit_code = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string rather than an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the real program; `max_file_bytes` > 0 is the largest file it may write (a full disk).
ProgramRun run_program(const std::vector<std::string>& args, const fs::path& dir,
                       long max_file_bytes = 0) {
  // The names are fixed, so a second run in the same directory overwrites the first one's output;
  // the text is therefore read into the result before returning.
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  const pid_t pid = fork();
  // The child leaves only through execv or _exit. A plain return or exit would run the test
  // program's own cleanup a second time and flush copied stdio buffers.
  if (pid == 0) {
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(100);
    if (max_file_bytes > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      const rlimit limit{static_cast<rlim_t>(max_file_bytes), static_cast<rlim_t>(max_file_bytes)};
      // Both the limit and the ignored signal survive execv. The limit applies to each file
      // separately, the redirected stdout and stderr included.
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    std::string bin = TG_TRUCKGAME_BIN;
    argv.push_back(bin.data());
    // execv wants mutable char pointers, hence the copy. Its strings must not move or be resized
    // once their addresses are in argv.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(101);
  }
  int status = 0;
  // Waiting first ensures the child has finished writing before the files are read.
  waitpid(pid, &status, 0);
  ProgramRun r;
  // A child killed by a signal gets 128 plus its number, for example 139 for signal 11, so a crash
  // cannot pass for one of the program's own codes.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

std::vector<std::string> lines_with(const std::string& text, const std::string& word) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(word) != std::string::npos) out.push_back(line);
  return out;
}

class StoreProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; clearing the directory first
    // removes leftovers from an earlier process with the same id.
    dir_ = fs::path(::testing::TempDir()) / ("store-program-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string store() const { return (dir_ / "prefs.sqlite3").string(); }
  std::vector<std::string> demo_args() const {
    return {"demo",
            "--levels",
            "1-2",
            "--store",
            store(),
            "--config",
            TG_SOURCE_DIR "/config/game.toml"};
  }
  // A won level's progress line and table row both admit that the coins were not saved.
  void expect_no_claim_of_saved_coins(const ProgramRun& r) const {
    const std::vector<std::string> won = lines_with(r.out, " won ");
    // Levels 1-2 give two lines each, so 4. Without the count, the loop below would pass on output
    // with no won level at all.
    EXPECT_EQ(won.size(), 4u) << r.out;
    for (const std::string& line : won)
      EXPECT_NE(line.find("not saved"), std::string::npos) << line;
    EXPECT_NE(r.err.find("truckgame: progress could not be saved: cannot save to " + store()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  }
  fs::path dir_;
};

TEST_F(StoreProgramTest, ADemoOnAStoreAnotherProgramHoldsLockedSaysItsProgressWasNotSaved) {
  // The opened store is a temporary that is gone after this statement. If it were kept, the child
  // would find the store in use and exit with 2 before playing.
  ASSERT_TRUE(engine::open_sqlite_store(store()).ok());  // the file exists, empty
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock without changing anything. It has to stay open until
  // run_program returns.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const ProgramRun r = run_program(demo_args(), dir_);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  expect_no_claim_of_saved_coins(r);
  EXPECT_NE(r.err.find("database is locked"), std::string::npos) << r.err;
}

TEST_F(StoreProgramTest, ADemoOnAFullDiskSaysItsProgressWasNotSaved) {
  // The -shm index needs 32 KiB; the WAL fills up after a few writes of the first boot.
  const ProgramRun r = run_program(demo_args(), dir_, 32 * 1024);
  expect_no_claim_of_saved_coins(r);
  // What it could not save is not in the file.
  auto opened = engine::open_sqlite_store(store());
  ASSERT_TRUE(opened.ok()) << opened.message();
  // An unset key reads as 0 too, so this holds whether or not the key was ever created.
  EXPECT_EQ((*opened)->get_int("TotalCoins"), 0);
}

TEST_F(StoreProgramTest, ASecondCopyOnAStoreInUseSaysWhichProcessHasItAndExits) {
  // This handle lives until the end of the test, so both children meet a store owned by this
  // process, whose id the message must name.
  auto held = engine::open_sqlite_store(store());
  ASSERT_TRUE(held.ok()) << held.message();
  (*held)->set_int("TotalCoins", 40);
  const std::string busy = "the store " + store() + " is in use by process " +
                           std::to_string(getpid()) +
                           "; only one copy of the game can use a store at a time";

  const ProgramRun demo = run_program(demo_args(), dir_);
  EXPECT_EQ(demo.exit_code, 2);
  EXPECT_EQ(demo.err, "truckgame: " + busy + "\n");
  EXPECT_EQ(lines_with(demo.out, " won ").size(), 0u) << demo.out;

  const fs::path scn = dir_ / "coins.scn";
  std::ofstream(scn) << "store file " << store() << "\npref int TotalCoins 1\n";
  const ProgramRun script =
      run_program({"script", scn.string(), "--config", TG_SOURCE_DIR "/config/game.toml"}, dir_);
  EXPECT_EQ(script.exit_code, 2);
  EXPECT_NE((script.out + script.err).find(scn.string() + ":2: cannot start the program: " + busy),
            std::string::npos)
      << script.out << script.err;
  // Still 40, not the 1 from the script: the refused copy changed nothing.
  EXPECT_EQ((*held)->get_int("TotalCoins"), 40);
}

TEST_F(StoreProgramTest, ABadSettingsFileStopsTheProgramWithExitTwo) {
  const fs::path bad = dir_ / "bad.toml";
  // TOML accepts nan as a number, so the file parses and it is the range check that refuses the
  // value.
  std::ofstream(bad) << "simulator.latency_seconds = nan\n";
  const ProgramRun r = run_program({"demo", "--levels", "1", "--config", bad.string()}, dir_);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "truckgame: " + bad.string() +
                       ": key 'simulator.latency_seconds' must be within 0 to 3600, not nan\n");
}

}  // namespace
