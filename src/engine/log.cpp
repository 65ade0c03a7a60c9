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
  static Registry r;
  return r;
}

}  // namespace

std::string format_log_line(const LogLine& line) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "t=%.3f %s ", line.real_seconds,
                line.level == LogLevel::kError ? "error" : "info");
  return stamp + line.text;
}

void Log::info(std::string_view text) { write(LogLevel::kInfo, text); }
void Log::error(std::string_view text) { write(LogLevel::kError, text); }

void Log::write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  std::vector<std::shared_ptr<LogSink>> sinks;
  LogLine line;
  {
    std::lock_guard lock(r.mu);
    for (auto& [id, s] : r.sinks) sinks.push_back(s);
    line.real_seconds = r.clock ? r.clock() : 0.0;
  }
  line.level = level;
  line.text = std::string(text);
  for (auto& s : sinks) s->write(line);
}

int Log::add_sink(std::shared_ptr<LogSink> sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  r.sinks.emplace_back(r.next_id, std::move(sink));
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
