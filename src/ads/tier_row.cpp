/*
 * Writes a tier step's two independent outputs, log line and analytics event, skipping whichever
 * is unset.
 */
#include "ads/tier_row.h"

#include "ads/admob_ga_helper.h"

void write_line(const TierStep& step, std::string_view suffix) {
  if (step.line.empty()) return;
  AdmobAdsManager::Logging::Log(std::string(step.line) + std::string(suffix));
}

void report_event(const TierStep& step) {
  if (step.event) AdmobGA_Helper::GA_Log(*step.event);
}
