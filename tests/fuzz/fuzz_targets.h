#pragma once
// Entry points shared by the libFuzzer binaries and the regression test that replays the corpus.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Each returns 0 and must never crash, hang or trip a sanitizer, whatever the bytes.
int scenario_parser(const std::uint8_t* data, std::size_t size);
int settings_loader(const std::uint8_t* data, std::size_t size);
int store_open(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
