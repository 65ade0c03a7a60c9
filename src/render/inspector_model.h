#pragma once
// What the ad inspector shows, read from the ad layer's and the simulator's public state: per
// format its status and next-tier event lists, per tier its unit, whether it is current, whether
// an ad object is held and showable, and what the simulator saw of that unit; the failure latches,
// the switches, the network and the consent state. Nothing here draws, so tests read it too.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ads/tiers.h"
#include "adsdk/simulator.h"

namespace engine {
class Engine;
}

namespace render {

struct InspectorTier {
  Tier tier = Tier::High;
  std::string unit;  // empty: the format has no unit of its own for this tier
  bool current = false;
  bool held = false;      // the manager holds an ad object for this tier
  bool showable = false;  // and it could be shown now (a banner: it holds an ad)
  adsdk::UnitStats stats;
  // The tiers of this format that share this unit (the test units): the SDK cannot tell their
  // requests apart, so `stats` is the unit's, not the tier's. Empty when the unit is its own.
  std::string shared_with;
};

struct InspectorFormat {
  std::string name;    // "Interstitial"
  std::string filter;  // what its log lines contain: "iad"
  std::string status;  // its AdLoadingStatus
  std::array<InspectorTier, 3> tiers;
  std::string medium_event, low_event;  // the next-tier events' names
  std::size_t medium_event_size = 0, low_event_size = 0;
};

struct InspectorLatch {
  std::string name;
  bool set = false;
};

struct InspectorModel {
  bool manager = false;  // the ad manager exists
  bool initialized = false;
  std::vector<InspectorFormat> formats;
  std::vector<InspectorLatch> latches;
  std::string ad_types;  // "Ad" or "NoAd"
  int remove_ads = 0;    // the stored "RemoveAds"
  std::string network;   // "offline", "carrier", "lan"
  std::string consent_status;
  bool consent_required = false;
  bool consent_form = false;   // the simulator offers a form
  std::string consent_errors;  // "update: TEXT; show: TEXT", empty when none
  std::string onscreen;        // what the full-screen layer holds
  // The simulator's behaviour.
  double latency = 0;
  std::string thread_mode, close_order;
  bool pause_app = true, show_fail_armed = false;
  std::string fill_any;  // the pattern of "*"
  // Units with a pattern of their own, "unit PATTERN".
  std::vector<std::string> fill_units;
};

InspectorModel read_inspector(engine::Engine& engine, const adsdk::Simulator& sdk);

// Every ad unit the formats use, each once, in format order (the fill controls list these).
std::vector<std::string> inspector_units(const InspectorModel& model);

}  // namespace render
