/*
 * Compares and builds the object and action names that puzzles use. Literal text is compared
 * through Folded on both sides, so case does not matter and blanks, '-' and '_' are equal.
 * MatchIndexedName does the parsing, IndexOfName wraps it for a single number, and IndexedName
 * builds such a name the other way round.
 */
#include "puzzles/kit/Names.h"

#include "base/FileUtil.h"
#include "scene/McfObject.h"

#include <cctype>

namespace Kite::PuzzleKit {

namespace {

char Folded(char c)
{
    if (c == ' ' || c == '-')
        return '_';
    // The cast matters because tolower is undefined for negative char values other than EOF.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Compares text with literal (both folded); true when equal.
bool SameFolded(std::string_view text, std::string_view literal)
{
    // Folding maps one character to one character, so different lengths can't match, and the loop
    // may index both texts.
    if (text.size() != literal.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Folded(text[i]) != Folded(literal[i]))
            return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string NormalizedName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = Folded(c);
    return out;
}

bool NameIs(std::string_view objectName, std::string_view name) { return SameFolded(objectName, name); }

bool NameIs(const McfObject* object, std::string_view name) { return object && NameIs(object->mName, name); }

bool NameStartsWith(std::string_view objectName, std::string_view prefix)
{
    return objectName.size() >= prefix.size() && SameFolded(objectName.substr(0, prefix.size()), prefix);
}

bool NameStartsWith(const McfObject* object, std::string_view prefix)
{
    return object && NameStartsWith(object->mName, prefix);
}

bool MatchIndexedName(std::string_view name, std::string_view pattern, std::initializer_list<IndexRange> ranges,
                      int* out)
{
    // Each pass matches the literal up to the next "{}" and then reads one number. "fish_3-1"
    // against "Fish_{}_{}" with both ranges 1 to 5 matches "fish_", reads 3, matches '-' as '_',
    // reads 1 and ends on an empty literal.
    size_t pos = 0;
    auto range = ranges.begin();
    int found = 0;
    while (true) {
        const size_t hole = pattern.find("{}");
        // Without another "{}", hole is npos and substr takes the whole rest as the last literal.
        const std::string_view literal = pattern.substr(0, hole);
        if (name.size() - pos < literal.size() || !SameFolded(name.substr(pos, literal.size()), literal))
            return false;
        pos += literal.size();
        if (hole == std::string_view::npos)
            break;
        pattern.remove_prefix(hole + 2);
        if (range == ranges.end())
            return false;
        size_t end = pos;
        while (end < name.size() && IsDigit(name[end]))
            ++end;
        const size_t digits = end - pos;
        // Nine digits at most keep value within a 32-bit int. "0" passes, "07" does not.
        if (digits == 0 || digits > 9 || (digits > 1 && name[pos] == '0'))
            return false;
        int value = 0;
        for (size_t i = pos; i < end; ++i)
            value = value * 10 + (name[i] - '0');
        if (value < range->low || value > range->high)
            return false;
        // Numbers are stored as they are found, so a failed match may already have changed out.
        // Use out only when the result is true.
        if (out)
            out[found] = value;
        ++found;
        ++range;
        pos = end;
    }
    // Text left over in the name fails the match, and so does a range that no "{}" used.
    return pos == name.size() && range == ranges.end();
}

int IndexOfName(std::string_view objectName, std::string_view prefix, int low, int high, std::string_view suffix)
{
    std::string pattern(prefix);
    pattern += "{}";
    pattern += suffix;
    int value = -1;
    return MatchIndexedName(objectName, pattern, {{low, high}}, &value) ? value : -1;
}

int IndexOfName(const McfObject* object, std::string_view prefix, int low, int high, std::string_view suffix)
{
    return object ? IndexOfName(object->mName, prefix, low, high, suffix) : -1;
}

std::string IndexedName(std::string_view prefix, int index, std::string_view suffix)
{
    std::string out(prefix);
    out += std::to_string(index);
    out += suffix;
    return out;
}

std::string SolvedActionFor(std::string_view objectName) { return "SOLVED_" + StringToUpper(objectName); }

std::string AngleAction(int degrees) { return "ANG" + std::to_string(degrees); }

} // namespace Kite::PuzzleKit
