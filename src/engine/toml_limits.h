#pragma once
// Bounds a settings document must keep before the TOML parser sees it. The parser recurses once
// per part of a dotted key and per level of nesting, so a small file of one long dotted key can
// overflow the stack; a document past these bounds is refused with a plain error instead. So is a
// non-ASCII character where the parser tests for white space (outside strings and comments, and
// after a backslash in a multi-line string): its test reaches undefined behaviour for most of
// them, and TOML allows none there anyway.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine {

inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;
// Parts of a dotted key plus the tables, arrays and inline tables around it. The game's deepest
// key has three parts.
inline constexpr int kMaxSettingsNesting = 32;

// Success when `text` is within the bounds, else an invalid-argument error "SOURCE:LINE: ..." or
// "SOURCE: ...".
Status check_toml_limits(std::string_view text, const std::string& source);

}  // namespace engine
