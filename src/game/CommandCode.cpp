/*
 * Turns words of the command language into numeric codes and tells which codes are conditions. A
 * lookup cuts the word at a zero byte, checks its length, upper-cases it into a stack buffer and
 * compares it with the keywords that share its first letter. Those per-letter lists are built from
 * the keyword table on the first lookup and only read afterwards. The table's numbers must agree
 * with the Cmd constants, since the runner and IsConditionCode compare against those.
 */
#include "game/CommandCode.h"

#include <array>
#include <string_view>
#include <vector>

namespace Kite {

namespace {

struct Keyword {
    std::string_view word;
    CommandCode code;
};

// The codes 25, 26, 85, 96 and 100 have no keyword. Words must be upper case and start with A to
// Z, because the lookup upper-cases its input and the first letter is used as an index.
constexpr Keyword kKeywords[] = {
    {"APPLY", 1}, {"APPLY1", 1}, {"APPLY2", 1}, {"APPLY3", 1}, {"APPLY4", 1},
    {"HIDE", 2}, {"HIDENOW", 3}, {"SHOW", 4}, {"SHOWNOW", 5}, {"INVISIBLE", 6}, {"CLICK", 7}, {"USE", 8},
    {"IFVISIBLE", 9}, {"IFACTIVE", 10}, {"ELSE", 11}, {"IFRND", 12}, {"IFHAVE", 13}, {"IFNOTHAVE", 14},
    {"IFHIDDEN", 15}, {"IFUSED", 16}, {"IFCOUNT", 17}, {"IFSET", 18}, {"IFCLEAR", 19}, {"GROUP", 20},
    {"SET", 21}, {"CLEAR", 22}, {"FREEZE", 23}, {"DIALOG", 24}, {"TIP", 27}, {"ACH", 28}, {"ADD", 29},
    {"REMOVE", 30}, {"DISABLE", 31}, {"ENABLE", 32}, {"FORCECENTER", 33}, {"HOSCENE", 34},
    {"DARKNESS", 35}, {"BLINK", 36}, {"STARS", 37}, {"ACTION", 38}, {"IFDISABLED", 39},
    {"IFENABLED", 40}, {"QUAKE", 41}, {"TRANSITION", 42}, {"TELEPORT", 43}, {"ZPARAM", 44},
    {"PARALLAX", 45}, {"PLAY", 46}, {"PAUSE", 47}, {"LOOP", 48}, {"ONEWAY", 49}, {"REVERSE", 50},
    {"NOSMOOTH", 51}, {"LASTFRAME", 52}, {"CYCLE", 53}, {"NOLOOP", 54}, {"STOP", 55}, {"DELAY", 56},
    {"NAV", 57}, {"SFX", 58}, {"SFXSTOP", 59}, {"GUI", 60}, {"FADE", 61}, {"ALPHASPEED", 62},
    {"DELETEACTION", 63}, {"CURSOR", 64}, {"CURSORX", 65}, {"CURSORY", 66}, {"CURSORANG", 67},
    {"INDOOR", 68}, {"OUTDOOR", 69}, {"WATER", 70}, {"PARENT", 71}, {"TOP", 72}, {"CLUE", 73},
    {"CLUEREMOVE", 74}, {"IFCLUE", 75}, {"IFSCENE", 76}, {"IFNOTCLUE", 77}, {"IFSURVEY", 78},
    {"CLUEREF", 79}, {"INTRO", 80}, {"OVERLAY", 81}, {"HINT", 82}, {"INTROSTOP", 83},
    {"INTROSPEED", 84}, {"QUIT", 86}, {"DIARY", 87}, {"CLEANVIDEOS", 88}, {"SHUTDOWN", 89},
    {"PUZZLE", 90}, {"CMD", 91}, {"STORY", 92}, {"FLASHLIGHT", 93}, {"UV_LAMP", 94}, {"RAIN", 95},
    {"MCLEAR", 97}, {"MSHOW", 98}, {"MHIDE", 99}, {"HELP", 101}, {"LOCK", 102}, {"LOCK1", 103},
    {"COLOR", 104}, {"DX", 105}, {"DY", 106}, {"FX", 107}, {"ALIAS", 108}, {"SETALIAS", 109},
    {"BREAK", 110},
};

} // namespace

CommandCode CommandCodeFromKeyword(std::string_view word)
{
    // Compared as C strings are, up to a zero byte, case ignored.
    word = word.substr(0, word.find('\0'));
    // The length of DELETEACTION, the longest keyword. A longer keyword added to the table would
    // never match until this is raised; the check below also keeps the copy inside the buffer and
    // rules out an empty word.
    constexpr size_t kLongest = 12;
    if (word.size() < 2 || word.size() > kLongest)
        return 0;
    char upper[kLongest];
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        // Folds a to z only, whatever the locale; other bytes stay as they are and so match no
        // keyword.
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view key(upper, word.size());
    // Keywords by their first letter (every keyword begins with A to Z).
    static const std::array<std::vector<Keyword>, 26> byLetter = [] {
        // Runs once, at the first lookup; C++ makes the initialization of a local static
        // thread-safe.
        std::array<std::vector<Keyword>, 26> table;
        for (const Keyword& k : kKeywords)
            table[static_cast<size_t>(k.word.front() - 'A')].push_back(k);
        return table;
    }();
    // A word such as "_x" or "12" has no list, and its first character would index outside the
    // array.
    if (key.front() < 'A' || key.front() > 'Z')
        return 0;
    // For "hide" this walks the H words and compares whole words, so HIDE gives 2 and is not
    // confused with HIDENOW, which gives 3.
    for (const Keyword& k : byLetter[static_cast<size_t>(key.front() - 'A')])
        if (k.word == key)
            return k.code;
    return 0;
}

CommandCode CommandCodeFromKeyword(const char* word)
{
    // Building a string_view from a null pointer is undefined, so null is answered here.
    return word ? CommandCodeFromKeyword(std::string_view(word)) : 0;
}

bool IsConditionCode(CommandCode code)
{
    // ELSE is not listed: the runner handles it before it asks whether a skipped command is a
    // condition. A new condition must be added here, or a failed condition before it would skip it
    // as an ordinary command.
    switch (code) {
    case Cmd::IfVisible: case Cmd::IfActive: case Cmd::IfRnd: case Cmd::IfHave: case Cmd::IfNotHave:
    case Cmd::IfHidden: case Cmd::IfUsed: case Cmd::IfCount: case Cmd::IfSet: case Cmd::IfClear:
    case Cmd::IfDisabled: case Cmd::IfEnabled: case Cmd::IfClue: case Cmd::IfScene: case Cmd::IfNotClue:
    case Cmd::IfSurvey:
        return true;
    default:
        return false;
    }
}

} // namespace Kite
