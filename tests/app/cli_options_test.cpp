// The command line of the real program: a bad number, a malformed range, an option the command
// does not use, one the parser does not know or a log file that cannot be opened ends the run with
// one line on stderr and exit code 2, before anything runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int rc = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("tg_cli_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "ok.scn") << "boot\nframes 2\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result run(const std::string& args) {
    const std::string cmd = "cd '" + dir_.string() + "' && '" TG_TRUCKGAME_BIN "' " + args +
                            " --config '" TG_SOURCE_DIR "/config/game.toml' >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    Result r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir_ / "out.txt");
    r.err = slurp(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

struct BadArgs {
  const char* name;
  const char* args;
  const char* message;  // the one line on stderr
};

class BadArgsTest : public CliTest, public testing::WithParamInterface<BadArgs> {};

TEST_P(BadArgsTest, StopsWithOneLineAndExitCode2) {
  const BadArgs& c = GetParam();
  const Result r = run(c.args);
  EXPECT_EQ(r.rc, 2) << r.out << r.err;
  EXPECT_EQ(r.err, std::string("truckgame: ") + c.message + "\n");
  // Nothing ran: no demo line, no chaos seed, no scenario output.
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadArgsTest,
    testing::Values(
        // Each of these once meant "no limit".
        BadArgs{"seconds_negative", "demo --seconds -1",
                "--seconds takes seconds from 0 (no limit) to 86400"},
        BadArgs{"seconds_nan", "demo --seconds nan",
                "--seconds takes seconds from 0 (no limit) to 86400"},
        BadArgs{"seconds_inf", "demo --seconds inf",
                "--seconds takes seconds from 0 (no limit) to 86400"},
        BadArgs{"seconds_1e30", "demo --seconds 1e30",
                "--seconds takes seconds from 0 (no limit) to 86400"},
        BadArgs{"levels_junk", "demo --levels 3-4junk",
                "--levels takes N or A-B within 1-15, got '3-4junk'"},
        BadArgs{"levels_reversed", "demo --levels 9-2",
                "--levels takes N or A-B within 1-15, got '9-2'"},
        BadArgs{"levels_zero", "demo --levels 0", "--levels takes N or A-B within 1-15, got '0'"},
        // Once printed "-5 passed".
        BadArgs{"seeds_negative", "chaos --seeds -5", "--seeds takes a count from 1 to 1000000"},
        BadArgs{"steps_zero", "chaos --steps 0", "--steps takes a count from 1 to 100000"},
        BadArgs{"first_past_the_last_seed", "chaos --first 4294967295 --seeds 2",
                "--first takes a seed from 0 such that the last seed is at most 4294967295"},
        // Once printed a replay path it never wrote.
        BadArgs{"out_missing", "chaos --seeds 1 --out /nonexistent",
                "--out /nonexistent is not a folder"},
        BadArgs{"out_a_file", "chaos --seeds 1 --out ok.scn", "--out ok.scn is not a folder"},
        // Once ignored silently.
        BadArgs{
            "script_store", "script ok.scn --store s.sqlite3",
            "--store is not an option of `script`: a scenario names its saved state with `store`"},
        BadArgs{"chaos_store", "chaos --seeds 1 --store s.sqlite3",
                "--store is not an option of `chaos`: every seed runs on a fresh saved state of "
                "its own"},
        BadArgs{"script_seconds", "script ok.scn --seconds 5",
                "--seconds is an option of `play` and `demo` only"},
        BadArgs{"chaos_seconds", "--seconds 5 chaos --seeds 1",
                "--seconds is an option of `play` and `demo` only"},
        // Once exited 0 without a log.
        BadArgs{"log_unopenable", "demo --levels 1 --log /nonexistent/dir/game.log",
                "cannot open the log file /nonexistent/dir/game.log: No such file or directory"},
        BadArgs{"log_unopenable_script", "script ok.scn --log /nonexistent/dir/game.log",
                "cannot open the log file /nonexistent/dir/game.log: No such file or directory"},
        // The parser's own refusals once exited 104, 105 or 109 and took two lines.
        BadArgs{"seeds_not_a_number", "chaos --seeds abc", "Could not convert: --seeds = abc"},
        BadArgs{"unknown_option", "demo --bogus",
                "The following argument was not expected: --bogus"},
        BadArgs{"unknown_option_with_a_newline", "demo '--x\nt=0.000 error forged'",
                "The following argument was not expected: --x\\nt=0.000 error forged"},
        BadArgs{"store_kind_unknown", "chaos --store-kind disk",
                "--store-kind: disk not in {memory,file,mixed}"},
        // Once the largest seed, and a longer number clamped to it, without a word.
        BadArgs{"seed_negative", "waterfall --sessions 1 --minutes 1 --seed -1",
                "--seed: takes a seed from 0 to 18446744073709551615, got '-1'"},
        BadArgs{"seed_past_64_bits",
                "waterfall --sessions 1 --minutes 1 --seed 18446744073709551616",
                "--seed: takes a seed from 0 to 18446744073709551615, got '18446744073709551616'"},
        // Once one process.
        BadArgs{"jobs_negative", "waterfall --sessions 1 --minutes 1 --jobs -3",
                "--jobs: Value -3 not in range 0 to 1024"}),
    [](const testing::TestParamInfo<BadArgs>& i) { return std::string(i.param.name); });

TEST_F(CliTest, ScriptAndChaosWriteTheirLogToTheLogFile) {
  Result r = run("script ok.scn --log game.log");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  const std::string script_log = slurp(dir_ / "game.log");
  EXPECT_NE(script_log.find("t=0.000 info Admob_Initializing\n"), std::string::npos) << script_log;

  r = run("chaos --seeds 1 --steps 5 --log chaos.log");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  EXPECT_NE(slurp(dir_ / "chaos.log").find("info Admob_Initializing\n"), std::string::npos);
}

}  // namespace
