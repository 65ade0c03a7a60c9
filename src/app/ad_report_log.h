#pragma once
// Reading the ad layer's own lines out of a log: the part of the report that needs no records.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ad_report.h"

namespace app {

// "GG >> Admob:<code>:<step>[_<T>_Ecpm]... [ :: error]", the message writer's lines.
struct LayerLine {
  std::string code;
  std::string step;  // "LoadRequest", "Loaded", "NoInventory", "ShowCall", "WillDisplay", ...
  char tier = 0;     // H, M, L; 0 when the line carries none
};
std::optional<LayerLine> parse_layer_line(std::string_view text);

// One run of the program as its log tells it.
struct LogSession {
  std::vector<ReportLine> lines;
  double end() const { return lines.empty() ? 0 : lines.back().t; }
};

// Splits a log into runs: a line earlier than the one before it starts a new run. Counts the
// lines that are not log lines.
std::vector<LogSession> split_log(std::string_view text, long* unparsed);

// The figures the log gives, per (layer code, tier), and the session's timeline.
void figures_from_log(const LogSession& log,
                      std::map<std::pair<std::string, char>, TierFigures>& rows,
                      SessionReport& session);

}  // namespace app
