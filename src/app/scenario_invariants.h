#pragma once
// What `expect invariants` checks: what must hold after any sequence of player, network and
// ad-network events. Part of it is the state at the moment of the check (statuses, saved keys,
// reward callbacks per rewarded show, one request in flight per unit, waterfall cycles a minute,
// the store file read back); the rest is found command by command, for which the session shows
// the watch every command of a booted program: the coin ledger, "TotalCoins" and "MissionCheck"
// never lower, the unlock a finish makes, refused shows, an app-open ad on the return from the
// game's own full-screen ad.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/ad_format.h"
#include "app/program.h"
#include "engine/log.h"

namespace engine {
class Component;
}

namespace app {

struct InvariantFailure {
  std::string expected;
  std::string got;
};

// What a command asks of the coins, found before it runs.
struct CoinStep {
  int purchase_truck = -1;            // a press of a garage buy button or a Buy_Car call
  std::optional<std::int64_t> grant;  // a coin grant (the shop's coin pack, UpdtaeCoinsTex)
  bool writes_progress = false;       // a `pref` write of the coins or the unlocked levels
};
// What the words of a `call` or a `pref` say; the session adds what a press or a tap reaches.
CoinStep coin_step_of(const std::vector<std::string>& args);

class InvariantWatch {
 public:
  // Around every command once the program is booted; `acted` says whether a press reached its
  // button.
  void before(Program& p, CoinStep step);
  void after(Program& p, const std::vector<std::string>& args, bool acted);
  // The invariants now, and every breach found command by command since the last check. On a
  // store file (`store_path` not empty) that file is read back too.
  std::vector<InvariantFailure> check(Program& p, const std::vector<engine::LogLine>& log,
                                      const std::string& store_path);

 private:
  struct Snapshot {
    std::int32_t coins = 0;
    std::int32_t mission = 0;
    std::int32_t level = 0;
    const engine::Component* finish = nullptr;  // the live Level_complete
    bool finish_armed = false;                  // it still waits for the truck
    bool finish_pays = false;                   // and will pay when it comes
    adsdk::Onscreen onscreen = adsdk::Onscreen::kNone;
    bool paused = false;
  };
  Snapshot snapshot(Program& p) const;
  void breach(std::string expected, std::string got);

  Snapshot before_;
  CoinStep step_;
  bool ledger_started_ = false;
  std::int64_t ledger_coins_ = 0;
  // The user brought the app back while the game's own full-screen ad on screen now was up.
  bool user_came_back_ = false;
  std::size_t events_seen_ = 0;
  std::vector<InvariantFailure> breaches_;
};

}  // namespace app
