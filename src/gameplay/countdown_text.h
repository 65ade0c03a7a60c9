#pragma once
// How the countdown label writes the time left: minutes, ":", seconds, each number in the
// platform's text of a single-precision float, which writes whole numbers with no decimals and
// no leading zeros (65 s is "1:5", 45 s is "0:45").
#include <cstdint>
#include <string>

// A float as the platform writes it by default; for whole numbers no decimal point.
std::string float_default_text(float v);

// Minutes and seconds from the division that truncates toward zero, so a negative time keeps
// its sign in both parts (-65 is "-1:-5").
std::string countdown_text(std::int32_t time_left);
