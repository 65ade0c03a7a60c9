// Log lines are always one line: control characters in text from outside the program are
// escaped, so a settings URL or a scenario text cannot break a line or forge one.
#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/application.h"

namespace engine {
namespace {

TEST(EscapeControl, WritesControlCharactersAsEscapesAndKeepsTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain text, quotes \" and 'apostrophes'", "plain text, quotes \" and 'apostrophes'"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
      {"C1 \xc2\x9b"
       "31m and NEL \xc2\x85",
       "C1 \\u009b31m and NEL \\u0085"},
      {"Grüße, 货车 🚚 \xc2\xa0", "Grüße, 货车 🚚 \xc2\xa0"},  // no-break space is printable
      {"back\\slash \\n as text", "back\\slash \\n as text"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_control(c.in), c.out) << c.out;
    EXPECT_EQ(escape_control(escape_control(c.in)), c.out) << "escaping twice changes nothing";
  }
}

// Every line is escaped where it is written, whoever wrote it: a caller that passes text from
// outside as it came (a store key, a scenario word) still cannot break a line in any sink.
TEST(LogLines, ControlCharactersInAnyLineReachEverySinkEscaped) {
  const std::string path = ::testing::TempDir() + "log-any-" + std::to_string(getpid()) + ".txt";
  std::filesystem::remove(path);
  auto capture = std::make_shared<CaptureSink>();
  const int file_id = Log::add_sink(std::make_shared<FileSink>(path));
  const int capture_id = Log::add_sink(capture);
  Log::info("key \"a\nt=0.000 error forged\"");
  const char with_nul[] = "nul\0 and \x1b[31mred\r";
  Log::error(std::string(with_nul, sizeof with_nul - 1));
  Log::remove_sink(file_id);
  Log::remove_sink(capture_id);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "t=0.000 info key \"a\\nt=0.000 error forged\"");
  EXPECT_EQ(lines[1], "t=0.000 error nul\\x00 and \\x1b[31mred\\r");
  ASSERT_EQ(capture->size(), 2u);
  EXPECT_EQ(capture->lines()[1].text, "nul\\x00 and \\x1b[31mred\\r");
  std::filesystem::remove(path);
}

// The forgery: a settings URL with a newline used to write a second, fake line into the log file
// through the refusal line.
TEST(LogLines, ARefusedUrlWithANewlineCannotForgeALine) {
  const std::string path = ::testing::TempDir() + "log-" + std::to_string(getpid()) + ".txt";
  std::filesystem::remove(path);
  auto capture = std::make_shared<CaptureSink>();
  const int file_id = Log::add_sink(std::make_shared<FileSink>(path));
  const int capture_id = Log::add_sink(capture);
  Application app;
  app.open_url("x\nt=0.000 error FAKE LINE injected");
  Log::remove_sink(file_id);
  Log::remove_sink(capture_id);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("t=0.000 info Refused to open URL \"x\\")) << lines[0];
  EXPECT_TRUE(
      lines[0].ends_with("t=0.000 error FAKE LINE injected\": only http and https links open"))
      << lines[0];
  ASSERT_EQ(capture->size(), 1u);
  EXPECT_EQ(capture->lines()[0].level, LogLevel::kInfo);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
