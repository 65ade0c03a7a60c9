#pragma once
// The app-open tier table. The load, the load results, the show and the six ad handlers are
// written once over these rows (app_open.cpp).
#include <string>
#include <string_view>

#include "ads/tier_row.h"

struct AppOpenColumns {
  // The tier's loaded mark, which the show and the return to the foreground read.
  bool AdmobAdsManager::*loaded = nullptr;
  // What a close or a failure to open does to the flags: reset, else enable this tier again.
  bool close_resets = true;
  // Lines written straight to the engine log whatever the flags say; {0} and {1} are filled in
  // with the error text (load failed, failed to open) or the paid value and its currency.
  std::string_view load_failed_line = {};
  std::string_view paid_line = {};
  std::string_view impression_line = {};
  std::string_view clicked_line = {};
  std::string_view opened_line = {};
  std::string_view closed_line = {};
  std::string_view failed_to_open_line = {};
  bool failed_to_open_is_error = false;      // an error-level line, else an information line
  bool failed_to_open_uses_message = false;  // the error's message, else its full text
};

using AppOpenTier = TierRow<adsdk::AppOpenAd, AppOpenColumns>;

const TierTable<AppOpenTier>& app_open_table();

// "{0}" and "{1}" in `pattern` replaced by `a` and `b`.
std::string fill_pattern(std::string_view pattern, std::string_view a, std::string_view b = {});
