#pragma once
// One row of an ad format's tier table: what one of its High, Medium and Low tiers holds, where
// it hands over, and the lines and events its handlers write. Every format's table is an array
// of three of these, written with designated initialisers; what only one format has goes in the
// format's own record, the last column.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/admob_ads_manager.h"
#include "ads/admob_ga_events.h"
#include "ads/tiers.h"

// What one handler of a tier writes: a line through the ad logger and an analytics event (an
// empty line or no event: none). Whether it writes them only while its tier is the current one
// is the handler's to say.
struct TierStep {
  std::string_view line = {};
  std::optional<AdmobGAEvents> event = std::nullopt;
};

// `AdT` is the SDK's ad object of the format; `Own` holds the format's own columns.
template <class AdT, class Own>
struct TierRow {
  Tier tier = Tier::High;
  std::shared_ptr<AdT> AdmobAdsManager::*ad = nullptr;
  std::string AdmobId::*unit = nullptr;
  // The next tier's event: this tier's request adds the format's load to it, and the handlers
  // that find this tier's ad in use take one entry away; a load failure enables `next` and raises
  // it. None on Low: its failure resets to the starting tier.
  NextTierEvent* next_event = nullptr;
  Tier next = Tier::Low;
  // The other event, from which this tier's request takes one entry; none: it takes none.
  NextTierEvent* request_removes = nullptr;
  // Starts the SDK's load result lines ("<sdk_name> ad loaded with response : ..."); empty: the
  // format writes its own.
  std::string_view sdk_name = {};

  // By handler. The no-inventory line is followed by " :: " and the SDK's error text.
  TierStep request = {};
  TierStep loaded = {};
  TierStep no_inventory = {};
  TierStep show = {};
  TierStep will_display = {};
  TierStep impression = {};
  TierStep clicked = {};
  TierStep opened = {};
  TierStep closed = {};
  TierStep failed_to_open = {};
  TierStep reward = {};

  Own own = {};
};

// A format with no columns of its own.
struct NoOwnColumns {};

template <class Row>
using TierTable = std::array<Row, 3>;

template <class Row>
constexpr const Row& row_of(const TierTable<Row>& table, Tier t) {
  return table[static_cast<std::size_t>(t)];
}

// Writes the step's line, if any, through the ad logger (`suffix` after it).
void write_line(const TierStep& step, std::string_view suffix = {});
// Reports the step's event, if any.
void report_event(const TierStep& step);

// Whether every row stands at its own tier's index, so row_of() finds the row it names.
template <class Row>
constexpr bool rows_in_tier_order(const TierTable<Row>& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].tier) != i) return false;
  return true;
}
