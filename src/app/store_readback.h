#pragma once
// Reads a store file the way a second program would: its own read-only SQLite connection, no
// lock of the store's, every row decoded on its own. The chaos runs compare this with what the
// game's store reports after every step, so a write the store acknowledged but did not make is
// seen at once.
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/status.h"

namespace app {

// Every entry of the store file at `path`, sorted by key. A row that is not well formed is an
// error naming its key.
engine::Expected<std::vector<engine::PrefEntry>> read_store_file(const std::string& path);

// Whether two saved values are the same (a NaN equals a NaN: the store keeps it as such).
bool same_pref_value(const engine::PrefValue& a, const engine::PrefValue& b);

}  // namespace app
