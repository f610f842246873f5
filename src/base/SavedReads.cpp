/*
 * Reads numbers from a value store, brings them into the range the caller can use and logs what
 * was changed. The readers compare the value they return with the stored one, and a difference
 * triggers the log line. Whole-number reads compare after truncation, so a lost fraction alone is
 * not reported.
 */
#include "base/SavedReads.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"

#include <algorithm>
#include <cmath>

namespace {

// The key without its indices ("I.TX_12" and "S5_3_7" give "I.TX" and "S5"),
// so that a file with many bad entries of one kind logs one line for them.
std::string KeyKind(std::string_view key)
{
    std::string kind(key);
    for (;;) {
        const size_t cut = kind.find_last_of('_');
        // Stripping stops at a suffix that is empty or holds anything but digits and '-': "S5_3_7"
        // loses "_7", then "_3", and "S5" has no '_' left.
        if (cut == std::string::npos || cut + 1 == kind.size() ||
            kind.find_first_not_of("-0123456789", cut + 1) != std::string::npos)
            return kind;
        kind.resize(cut);
    }
}

} // namespace

std::string SavedStoreName(const ValueStore& store)
{
    return store.Source().empty() ? std::string("saved game") : store.Source();
}

void LogSavedProblem(const ValueStore& store, const std::string& reason) { LogBadData(SavedStoreName(store), reason); }

int ReadSavedInt(const ValueStore& store, std::string_view key)
{
    const float value = store.ReadNumber(key);
    const int whole = TruncToInt(value);
    // NaN is tested first because it compares unequal to every number and would otherwise get the
    // out-of-range message.
    if (std::isnan(value))
        LogSavedProblem(store, "\"" + KeyKind(key) + "\" is not a number; read as 0");
    else if (std::trunc(static_cast<double>(value)) != static_cast<double>(whole))
        LogSavedProblem(store, "\"" + KeyKind(key) + "\" lies beyond the whole-number range; read as the nearest");
    return whole;
}

int ReadSavedCount(const ValueStore& store, std::string_view key, int max)
{
    const float value = store.ReadNumber(key);
    // max must not be negative, as clamp needs ordered bounds. With max 10, 2.7 reads as 2 without
    // a log line, while 12 reads as 10 and is logged.
    const int count = std::clamp(TruncToInt(value), 0, max);
    if (std::isnan(value) || std::trunc(static_cast<double>(value)) != static_cast<double>(count))
        LogSavedProblem(store, FormatString("count \"%s\" of %g lies outside 0..%d; read as %d", KeyKind(key).c_str(),
                                            static_cast<double>(value), max, count));
    return count;
}

float ReadSavedNumber(const ValueStore& store, std::string_view key, float low, float high, float fallback)
{
    const float value = store.ReadNumber(key);
    // This comes before the clamp, which would turn an infinity into a bound and let NaN through.
    // The fallback is returned as given, not clamped.
    if (!std::isfinite(value)) {
        LogSavedProblem(store, FormatString("\"%s\" is not a finite number; read as %g", KeyKind(key).c_str(),
                                            static_cast<double>(fallback)));
        return fallback;
    }
    const float kept = std::clamp(value, low, high);
    if (kept != value)
        LogSavedProblem(store, FormatString("\"%s\" of %g lies outside %g..%g; read as %g", KeyKind(key).c_str(),
                                            static_cast<double>(value), static_cast<double>(low),
                                            static_cast<double>(high), static_cast<double>(kept)));
    return kept;
}
