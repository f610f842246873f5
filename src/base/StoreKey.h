#pragma once
#include <string>
#include <string_view>

// Names of stored keys with whole-number indices: a base name and one or two
// numbers joined by '_' ("SF_0", "S5_3_12", "SNAME_" and 7 giving
// "SNAME__7"), the same text as "%s_%d" and "%s_%d_%d", built without a
// format string. Saved games are read by these names, so they never change.
std::string IndexedKey(std::string_view base, int index);
std::string IndexedKey(std::string_view base, int first, int second);
