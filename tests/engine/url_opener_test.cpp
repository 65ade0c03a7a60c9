// The browser opener: what it starts and with which arguments (a recording spawner stands in for
// posix_spawn), what it refuses, and, through real child processes, that a URL reaches the opener
// as one untouched argument and that an opener that fails is reported, not taken as done.
#include "engine/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::ErrorKind;
using engine::LogLevel;
using engine::UrlOpener;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override { sink_id_ = engine::Log::add_sink(log_); }
  void TearDown() override {
    engine::Log::remove_sink(sink_id_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Records what would have been started.
  UrlOpener::Spawner recorder(int pid = 4242) {
    return [this, pid](const std::vector<std::string>& argv) -> engine::Expected<int> {
      started_.push_back(argv);
      return pid;
    };
  }
  bool logged(LogLevel level, const std::string& text) const {
    for (const engine::LogLine& l : log_->lines())
      if (l.level == level && l.text == text) return true;
    return false;
  }
  std::size_t errors() const {
    std::size_t n = 0;
    for (const engine::LogLine& l : log_->lines()) n += l.level == LogLevel::kError;
    return n;
  }
  // A stand-in for xdg-open: writes its argument count and arguments, and the descriptors it was
  // given, then exits with `rc`.
  std::string script(const std::string& name, int rc) {
    if (dir_.empty()) {
      dir_ = fs::temp_directory_path() / ("url_opener_test." + std::to_string(getpid()));
      fs::create_directories(dir_);
    }
    const fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \""
                        << (dir_ / "args").string() << "\"\nls /proc/$$/fd > \""
                        << (dir_ / "fds").string() << "\"\nexit " << rc << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  static void wait_done(UrlOpener& opener) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opener.running() > 0 && std::chrono::steady_clock::now() < until) {
      opener.reap();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
  int sink_id_ = 0;
  std::vector<std::vector<std::string>> started_;
  fs::path dir_;
};

TEST_F(UrlOpenerTest, StartsTheOpenerWithTheUrlAsItsOneArgument) {
  UrlOpener opener("xdg-open", recorder());
  for (const std::string url :
       {"https://www.example.com/cargo-truck/store", "http://example.com/a?b=c&d=e"}) {
    started_.clear();
    EXPECT_TRUE(opener.open(url).ok()) << url;
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(logged(LogLevel::kInfo, "Open URL " + url + " in the browser"));
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(UrlOpenerTest, RefusesAnythingButHttpAndHttpsAndStartsNothing) {
  UrlOpener opener("xdg-open", recorder());
  for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/",
                                "-https://example.com", "https://", "https:///etc/passwd",
                                "https://example.com/a b", "https://example.com/\n--help", ""}) {
    const engine::Status s = opener.open(url);
    ASSERT_FALSE(s.ok()) << url;
    EXPECT_EQ(s.kind(), ErrorKind::kInvalidArgument) << url;
  }
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(errors(), 9u);
  // The newline reaches the log escaped.
  EXPECT_TRUE(logged(
      LogLevel::kError,
      "Refused to open URL \"https://example.com/\\x0a--help\": only http and https links open"));
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotStartIsAnErrorNotASuccess) {
  UrlOpener failing("xdg-open", [](const std::vector<std::string>&) -> engine::Expected<int> {
    return engine::make_error(ErrorKind::kNotFound,
                              "cannot start xdg-open: No such file or directory");
  });
  const engine::Status s = failing.open("https://example.com/");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.kind(), ErrorKind::kNotFound);
  EXPECT_EQ(failing.running(), 0u);
  EXPECT_TRUE(logged(
      LogLevel::kError,
      "Cannot open URL https://example.com/: cannot start xdg-open: No such file or directory"));
  EXPECT_FALSE(logged(LogLevel::kInfo, "Open URL https://example.com/ in the browser"));

  // The real spawner, on a program that is not there.
  UrlOpener missing("truckgame-no-such-opener");
  const engine::Status m = missing.open("https://example.com/");
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.kind(), ErrorKind::kNotFound);
}

TEST_F(UrlOpenerTest, NoShellSeesTheUrl) {
  // Everything a shell would act on; the opener must get it verbatim, in one piece.
  const std::string url = "https://example.com/$(touch${IFS}pwned);`id`|x&y*'\"\\?#a";
  const std::string program = script("opener", 0);
  // A file the game holds open, which the opener must not inherit.
  const int held = ::open((dir_ / "held").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(held, 0);
  UrlOpener opener(program);
  ASSERT_TRUE(opener.open(url).ok());
  wait_done(opener);
  EXPECT_EQ(opener.running(), 0u);
  std::ifstream in(dir_ / "args");
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  // The game's open file did not go with it.
  std::ifstream fds(dir_ / "fds");
  std::vector<int> given;
  for (int fd; fds >> fd;) given.push_back(fd);
  EXPECT_FALSE(given.empty());
  EXPECT_EQ(std::count(given.begin(), given.end(), held), 0)
      << "the opener inherited descriptor " << held;
  ::close(held);
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(UrlOpenerTest, AnOpenerThatExitsWithAFailureIsReported) {
  // xdg-open exits with 3 when no browser is found, 4 when the action failed.
  UrlOpener opener(script("no-browser", 3));
  ASSERT_TRUE(opener.open("https://example.com/privacy").ok());
  wait_done(opener);
  EXPECT_EQ(opener.running(), 0u);
  EXPECT_TRUE(
      logged(LogLevel::kError, "The browser did not open URL https://example.com/privacy: " +
                                   (dir_ / "no-browser").string() + " exited with 3"));
}

}  // namespace
