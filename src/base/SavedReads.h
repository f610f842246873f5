#pragma once
#include <string>
#include <string_view>

class ValueStore;

// Reading a saved game (a profile store): counts and numbers the game cannot
// use are corrected, and each correction is logged once, naming the store's
// file (LogBadData).

// The longest list a saved game holds (story flags, waiting spawns, global
// items): loading reads no more, and saving writes no more.
constexpr int kMaxSavedCount = 65536;

// The store's file for log lines: the file it was loaded from, or "saved
// game" for a store parsed from bytes.
std::string SavedStoreName(const ValueStore& store);
// One line naming the store's file and the reason.
void LogSavedProblem(const ValueStore& store, const std::string& reason);

// A whole number, cut toward zero; NaN reads 0 and values beyond the int
// range saturate, both logged.
int ReadSavedInt(const ValueStore& store, std::string_view key);
// A count of 0..max; a value outside (NaN included) reads as the nearer
// bound (0 for NaN), logged.
int ReadSavedCount(const ValueStore& store, std::string_view key, int max);
// A number of low..high; NaN and infinities read as the fallback, finite
// values outside are clamped; both logged.
float ReadSavedNumber(const ValueStore& store, std::string_view key, float low, float high, float fallback);
