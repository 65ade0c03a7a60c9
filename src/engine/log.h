#pragma once
// The engine's log. The text of each line belongs to the game and is kept exactly; sinks add the
// time and the level. The log is process-wide, like the terminal it usually ends in: class-wide
// helpers of the game (the ad event writer) have no object to reach it through.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kError };

struct LogLine {
  double real_seconds = 0;
  LogLevel level = LogLevel::kInfo;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogLine& line) = 0;
};

// Text from outside the program (settings, saved state, scenarios, URLs) with its control
// characters written as escapes (\n, \x1b, \u009b), so that it cannot break or forge a
// line. Everything else, backslashes included, is kept as it is, so escaping twice changes nothing.
std::string escape_control(std::string_view text);

// "t=12.345 info text": the one format every sink that prints uses.
std::string format_log_line(const LogLine& line);

// Every line's text passes through escape_control: a line is always one line.
class Log {
 public:
  static void info(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Sinks are shared so that a capture can outlive its registration; returns an id for removal.
  static int add_sink(std::shared_ptr<LogSink> sink);
  static void remove_sink(int id);
  static void clear_sinks();
  // Where line times come from (the engine's real clock); defaults to 0.
  static void set_clock(std::function<double()> clock);
};

// Keeps every line in memory: tests and the scenario runner read it back.
class CaptureSink : public LogSink {
 public:
  void write(const LogLine& line) override;
  std::vector<LogLine> lines() const;
  std::size_t size() const;
  void clear();

 private:
  mutable std::mutex mu_;
  std::vector<LogLine> lines_;
};

// Prints each line to a stdio stream (stdout by default).
class StreamSink : public LogSink {
 public:
  explicit StreamSink(std::FILE* out = stdout) : out_(out) {}
  void write(const LogLine& line) override;

 private:
  std::FILE* out_;
};

// Appends each line to a file; a file that cannot be opened is reported once on stderr.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  void write(const LogLine& line) override;
  bool ok() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace engine
