#pragma once
// Internal helpers of the simulator's sources; not part of the SDK's interface.
#include <cstdint>
#include <optional>
#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/initialization_status.h"
#include "adsdk/response_info.h"
#include "adsdk/simulator_records.h"

namespace adsdk::detail {

// Calls a copy, so a handler that replaces or clears itself while it runs stays valid.
template <class Handler, class... Args>
void fire(const Handler& handler, const Args&... args) {
  Handler copy = handler;
  if (copy) copy(args...);
}

// What one due load request delivers. Built where the load finishes (the worker in worker mode).
struct LoadResult {
  std::optional<ResponseInfo> response;
  std::optional<LoadAdError> error;
  int deliveries = 1;  // kDouble delivers the same result twice
};

// The load request whose fill a response came from ("sim-<seq>"); 0 for any other id.
inline std::uint64_t request_of(const ResponseInfo& response) {
  const std::string& id = response.response_id;
  if (id.rfind("sim-", 0) != 0 || id.size() == 4) return 0;
  std::uint64_t seq = 0;
  for (std::size_t i = 4; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    seq = seq * 10 + static_cast<std::uint64_t>(id[i] - '0');
  }
  return seq;
}

inline LoadResult load_result(LoadOutcome outcome, std::uint64_t seq) {
  LoadResult r;
  switch (outcome) {
    case LoadOutcome::kFill:
    case LoadOutcome::kDouble:
      r.response = ResponseInfo{"sim-" + std::to_string(seq), std::string(kSdkAdapterClassName)};
      r.deliveries = outcome == LoadOutcome::kDouble ? 2 : 1;
      break;
    case LoadOutcome::kNoFill:
      r.error = LoadAdError(kNoFill);
      break;
    case LoadOutcome::kNetworkError:
      r.error = LoadAdError(kNetworkError);
      break;
    case LoadOutcome::kEmpty:
      break;
  }
  return r;
}

}  // namespace adsdk::detail
