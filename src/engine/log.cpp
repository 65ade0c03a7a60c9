/*
 * Turns each message into one escaped line with a time and level and hands it to the registered
 * sinks. The static calls of Log share one Registry, whose mutex guards the sink list, the clock
 * and the next id. The sinks that print share format_log_line and flush after each line.
 */
#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Registry {
  std::mutex mu;
  std::vector<std::pair<int, std::shared_ptr<LogSink>>> sinks;
  std::function<double()> clock;
  int next_id = 1;
};

Registry& registry() {
  // Built on first use, so logging also works from the initializers of other static objects.
  static Registry r;
  return r;
}

// Must test for the same bytes that escape_control replaces: text that passes here is copied
// unchanged.
bool needs_escape(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    // UTF-8 writes U+0080 to U+009F as 0xc2 and a byte from 0x80 to 0x9f; a 0xc2 that ends the
    // text is left alone.
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

}  // namespace

std::string escape_control(std::string_view text) {
  if (!needs_escape(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  char buf[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else if (c == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // The C1 controls (U+0080 to U+009F) include the terminal's one-byte escape introducer.
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string format_log_line(const LogLine& line) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "t=%.3f %s ", line.real_seconds,
                line.level == LogLevel::kError ? "error" : "info");
  // Only the prefix goes through the fixed buffer, so long text is not cut.
  return stamp + line.text;
}

void Log::info(std::string_view text) {
  write(LogLevel::kInfo, text);
}
void Log::error(std::string_view text) {
  write(LogLevel::kError, text);
}

void Log::write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  // The shared copies keep a sink alive if it is removed meanwhile, and calling them after the
  // lock is released lets a sink use Log itself.
  std::vector<std::shared_ptr<LogSink>> sinks;
  LogLine line;
  {
    std::lock_guard lock(r.mu);
    for (auto& [id, s] : r.sinks) sinks.push_back(s);
    // The clock runs under the lock, so it must not call Log: the mutex is not recursive.
    line.real_seconds = r.clock ? r.clock() : 0.0;
  }
  line.level = level;
  line.text = escape_control(text);
  for (auto& s : sinks) s->write(line);
}

int Log::add_sink(std::shared_ptr<LogSink> sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  r.sinks.emplace_back(r.next_id, std::move(sink));
  // Returns the id just stored, then advances; removal never frees an id for reuse.
  return r.next_id++;
}

void Log::remove_sink(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  std::erase_if(r.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::clear_sinks() {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  r.sinks.clear();
}

void Log::set_clock(std::function<double()> clock) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  r.clock = std::move(clock);
}

void CaptureSink::write(const LogLine& line) {
  std::lock_guard lock(mu_);
  lines_.push_back(line);
}

std::vector<LogLine> CaptureSink::lines() const {
  std::lock_guard lock(mu_);
  // Returns a copy, so the caller can read it while other threads go on writing.
  return lines_;
}

std::size_t CaptureSink::size() const {
  std::lock_guard lock(mu_);
  return lines_.size();
}

void CaptureSink::clear() {
  std::lock_guard lock(mu_);
  lines_.clear();
}

void StreamSink::write(const LogLine& line) {
  const std::string s = format_log_line(line);
  std::fprintf(out_, "%s\n", s.c_str());
  std::fflush(out_);
}

// Append mode keeps the lines of earlier runs. After a failed open, write does nothing.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
  if (!file_) std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::write(const LogLine& line) {
  if (!file_) return;
  const std::string s = format_log_line(line);
  std::fprintf(file_, "%s\n", s.c_str());
  std::fflush(file_);
}

}  // namespace engine
