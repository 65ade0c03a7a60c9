#pragma once
// `truckgame waterfall`: does the tiered waterfall earn more than one ad unit per format? Plays
// seeded sessions of the real game headless (the autopilot driving the levels through the real
// menus and the real ad layer) where every request fills at random at its tier's rate, and adds
// up requests, fills, impressions and revenue per tier, beside the same sessions with the
// one-identifier settings (every tier group starting at Low). Sessions run across J processes,
// each a copy of this program started with posix_spawn; the same seed gives the same table.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/status.h"

namespace app {

struct WaterfallOptions {
  int sessions = 100;
  double minutes = 10;
  std::array<double, 3> fill = {0.35, 0.6, 0.9};  // High, Medium, Low
  std::array<double, 3> ecpm = {12, 6, 2};        // revenue per 1000 impressions
  std::optional<std::pair<double, double>>
      latency;   // seconds, drawn per request; none: the setting
  int jobs = 0;  // 0: one per core
  std::uint64_t seed = 1;
  std::string config_path;
  // The program the workers run (this one by default: /proc/self/exe).
  std::string program_path;
};

// "H=0.35,M=0.6,L=0.9": every tier once, each value within [lo, hi].
engine::Expected<std::array<double, 3>> parse_tier_values(std::string_view text, double lo,
                                                          double hi);
// "0.2..1.5": 0 <= A <= B <= one hour.
engine::Expected<std::pair<double, double>> parse_latency_range(std::string_view text);

// What one tier (or the untiered requests) added up to over the sessions.
struct WaterfallCounts {
  long long requests = 0, fills = 0, impressions = 0;
};
// Layer format code and tier letter ('-' untiered) -> counts.
using WaterfallRows = std::map<std::pair<std::string, char>, WaterfallCounts>;

struct WaterfallRun {
  WaterfallRows tiered, one_id;
  int sessions = 0;
  int stopped = 0;  // sessions the autopilot could not carry to their end (counted, not hidden)
};

// One session in this process: `one_id` plays it with the one-identifier settings.
struct WaterfallSession {
  WaterfallRows rows;
  bool stopped = false;
  std::string why;
};
engine::Expected<WaterfallSession> play_waterfall_session(const WaterfallOptions& options,
                                                          int index, bool one_id);

// Every session, in this process when jobs is 1, else across worker processes.
engine::Expected<WaterfallRun> run_waterfall_sessions(const WaterfallOptions& options);
// The table; the same run gives the same text.
std::string waterfall_table(const WaterfallOptions& options, const WaterfallRun& run);

// The command: 0 done, 1 a session or a worker failed, 2 bad options.
int run_waterfall(const WaterfallOptions& options);
// A worker: sessions [first, first + count), one JSON line per row on stdout.
int run_waterfall_worker(const WaterfallOptions& options, int first, int count);

}  // namespace app
