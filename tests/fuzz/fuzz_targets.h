#pragma once
// Entry points shared by the libFuzzer binaries and the regression test that replays the corpus.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Each returns 0 and must never crash, hang or trip a sanitizer, whatever the bytes.
int scenario_parser(const std::uint8_t* data, std::size_t size);
// The bytes as a settings file, against the program's own schema.
int settings_loader(const std::uint8_t* data, std::size_t size);
// The bytes as a store file's image, opened in memory with every check of a file open.
int store_image(const std::uint8_t* data, std::size_t size);
// The bytes as a store file on disk: the lock, the sidecars, moving a bad file aside.
int store_open(const std::uint8_t* data, std::size_t size);
// A log for `truckgame report`, then (after a NUL byte, if any) ad records.
int report_log(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
