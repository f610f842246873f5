#pragma once
#include <string_view>

namespace Kite {

// Seconds of a DELAY or INTROSPEED argument: "RND<a><b>" (upper-case) is a
// random time from a to nearly b (a digit 0 reads as half a second), any
// other text a decimal number (0 when none, and when beyond a float's
// range).
float ParseDelayTime(std::string_view text);

} // namespace Kite
