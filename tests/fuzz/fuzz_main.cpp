// libFuzzer entry: FUZZ_TARGET names which shared entry point this binary drives.
#include <sqlite3.h>

#include "fuzz_targets.h"

// Speed, not checks: no allocation stacks in reports (replay a crash input with
// ASAN_OPTIONS=malloc_context_size=30 to get them) and a small quarantine. One input frees far
// less than 2 MB (an opened store about 140 KB), so a use after free within an input is still
// caught, and the chunks handed out again are still in the cache: with 16 MB the store target
// spent a fifth of its time in cache misses on cold chunk headers.
extern "C" const char* __asan_default_options() {
  return "malloc_context_size=0:quarantine_size_mb=2";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // SQLite's allocation statistics take a global mutex on every malloc; nothing here reads them.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // No per-connection arenas (the lookaside slots, the page cache's bulk block): each open paid for
  // and cleared a block of each, and with every object in its own allocation the address
  // sanitizer sees an overrun of any one of them.
  sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
  sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FUZZ_TARGET(data, size);
}
