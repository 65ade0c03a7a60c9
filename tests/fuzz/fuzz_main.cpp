// libFuzzer entry: FUZZ_TARGET names which shared entry point this binary drives.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FUZZ_TARGET(data, size); }
