/*
 * Gives the game its file access, its text and number conversions and its XML loading. OpenFile
 * sends names through GameFilePath, and the readers here build on it. The StringTo number
 * functions refuse text that is not wholly a number and say so, while the Parse ones take the
 * leading number and fall back to 0. LoadXmlFile reads a file, evens out its line ends, checks the
 * nesting depth and only then runs TinyXML.
 */
#include "base/FileUtil.h"
#include "base/DataLog.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

std::string GameFilePath(std::string_view path)
{
    // An absolute path keeps its spelling. A relative one is lower-cased, so "Data\Map.XML" opens
    // "data/map.xml", and on a case-sensitive disk the files must carry lower-case names.
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    return NormalizePath(path);
}

RWopsPtr OpenFile(std::string_view path, const char* mode)
{
    std::string full = GameFilePath(path);
    return RWopsPtr(SDL_RWFromFile(full.c_str(), mode));
}

size_t ReadStream(void* buffer, size_t itemSize, size_t itemCount, SDL_RWops* stream)
{
    if (!stream)
        return 0;
    // The result counts whole items, not bytes, so a caller reading one big item compares with 1.
    return SDL_RWread(stream, buffer, itemSize, itemCount);
}

size_t WriteStream(const void* buffer, size_t itemSize, size_t itemCount, SDL_RWops* stream)
{
    if (!stream)
        return 0;
    return SDL_RWwrite(stream, buffer, itemSize, itemCount);
}

bool ReadWholeFile(std::string_view path, std::string& out)
{
    out.clear();
    RWopsPtr rw = OpenFile(path, "rb");
    if (!rw)
        return false;
    Sint64 size = SDL_RWsize(rw.get());
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    // The file is read as a single item, so a short read counts as failure, and out is emptied so
    // that no caller sees half a file. An empty file succeeds with an empty string.
    if (size > 0 && ReadStream(out.data(), static_cast<size_t>(size), 1, rw.get()) != 1) {
        out.clear();
        return false;
    }
    return true;
}

bool FileExists(std::string_view path)
{
    // Tests by opening for reading, so a file that is there but cannot be opened counts as absent.
    return OpenFile(path, "rb") != nullptr;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[512];
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0)
        return std::string();
    // vsnprintf returns the length the full text would need: for 600 characters n is 600, yet the
    // buffer holds 511 and the closing zero. Longer text is cut there.
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), 511));
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    return s;
}

namespace {
// Only the ASCII letters change, whatever the locale, so the bytes of multi-byte characters pass
// through untouched.
inline unsigned char LowerByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline unsigned char UpperByte(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    // Compared up to the first zero byte, as C strings would be.
    size_t i = 0;
    for (;; ++i) {
        // The end of a view reads as a zero byte, so a shorter string sorts before a longer one it
        // begins: "ab" against "abc" compares 0 with 'c' and gives -1.
        unsigned char ca = i < a.size() ? LowerByte(static_cast<unsigned char>(a[i])) : 0;
        unsigned char cb = i < b.size() ? LowerByte(static_cast<unsigned char>(b[i])) : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

std::string StringToLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    return out;
}

std::string StringToUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    return out;
}

std::string NormalizePath(std::string_view s)
{
    std::string out = StringToLower(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool LeavesGameFolder(std::string_view name)
{
    // A C function would stop at the zero byte and open a different name from the one checked
    // here.
    if (name.find('\0') != std::string_view::npos)
        return true;
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true; // a drive letter
    size_t start = 0;
    // Checks the name part by part, so "a/../b" is caught at its second part while "a..b" is a
    // single harmless part. The <= lets an empty part after a final slash be looked at; start then
    // passes the size and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// True means refused, so a caller gives up on true. The refusal is logged under the name itself.
bool RefuseOutsideGameFolder(std::string_view name, std::string_view what)
{
    if (!LeavesGameFolder(name))
        return false;
    LogBadData(name, "the " + std::string(what) + " name leaves the game folder; not read");
    return true;
}

namespace {
// Where the digits start after an optional leading '-'.
size_t SkipMinus(std::string_view text, bool& negative)
{
    negative = !text.empty() && text[0] == '-';
    return negative ? 1 : 0;
}
} // namespace

// The text must be a number to its last character: a '+', a blank or an exponent makes it fail,
// with out left at 0.
bool StringToDouble(std::string_view text, double& out)
{
    out = 0;
    if (text.empty())
        return false;
    bool negative = false;
    size_t i = SkipMinus(text, negative);
    double value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else if (c == '.') {
            ++i;
            double weight = 0.1;
            for (; i < text.size(); ++i) {
                char f = text[i];
                if (f < '0' || f > '9')
                    return false;
                // Each further digit weighs a tenth of the one before: "12.34" becomes 12 + 3 *
                // 0.1 + 4 * 0.01. This loop uses up the text, so a second point is refused as a
                // non-digit.
                value += (f - '0') * weight;
                weight /= 10;
            }
            break;
        } else {
            return false;
        }
    }
    out = negative ? -value : value;
    return true;
}

bool StringToInt(std::string_view text, int& out)
{
    out = 0;
    if (text.empty())
        return false;
    bool negative = false;
    size_t i = SkipMinus(text, negative);
    // Unsigned, so that overflow wraps in a defined way: "4294967295" comes out as -1.
    uint32_t value = 0; // wraps in 32 bits
    bool hex = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // The x is taken only as the second character with the value still 0, so "0x1F" gives 1 *
        // 16 + 15 = 31, while "-0x1F" is refused.
        if (!hex && (c == 'x' || c == 'X') && i == 1 && value == 0) {
            hex = true;
            continue;
        }
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16u : 10u) + digit;
    }
    if (negative)
        value = 0u - value;
    out = static_cast<int>(value);
    return true;
}

namespace {
std::string_view SkipBlanks(std::string_view t)
{
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' || t[i] == '\f' || t[i] == '\v'))
        ++i;
    return t.substr(i);
}
}

double ParseNumber(std::string_view text)
{
    std::string_view t = SkipBlanks(text);
    // from_chars does not accept a leading '+', so it is dropped first.
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    double value = 0;
    // Reads as far as the number goes and ignores the rest, so "1.5e2px" gives 150. The decimal
    // point is '.' in every locale.
    auto res = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
        return 0;
    // from_chars also accepts "inf" and "nan"; the finite test turns both into 0.
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

float ParseFloat(std::string_view text)
{
    double v = ParseNumber(text);
    // Just under the largest float, about 3.4028e38; casting a double beyond the float range is
    // undefined.
    if (v > 3.4e38 || v < -3.4e38)
        return 0;
    return static_cast<float>(v);
}

int ParseInt(std::string_view text)
{
    std::string_view t = SkipBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Held down at each digit, so long long cannot overflow however long the text is. The cap
        // is INT_MAX + 1 because its negative is exactly INT_MIN: "-9999999999" gives INT_MIN, and
        // "9999999999" is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace {
constexpr size_t kXmlEndPadding = 8;

// True when elements nest deeper than the limit. Linking a document costs the
// square of its depth, so a deep one is refused before it is parsed. Tags,
// comments, declarations and character data are told apart well enough for
// counting; quoted attribute values may hold '>'.
bool NestedDeeperThan(std::string_view text, int limit)
{
    // Returns the position after the end mark, or the end of the text when the mark is absent,
    // which also ends the outer search.
    auto skipPast = [&](size_t from, std::string_view end) {
        size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    int depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        std::string_view rest = text.substr(i);
        // Comments and CDATA are tested before the general "<!" case, which would stop at the
        // first '>' inside them and count the tags that follow as elements.
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            // Kept from going below 0, so stray closing tags cannot offset later opening ones.
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(i + 2, ">");
        } else {
            char quote = 0;
            size_t j = i + 1;
            for (; j < text.size(); ++j) {
                char c = text[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // A tag ending in "/>" adds no level. With a limit of 2, "<a><b><c>" returns true at
            // c, while "<a><b/><b/>" stays at depth 1. A tag cut off by the end of the text counts
            // as opened.
            if (j >= text.size() || text[j - 1] != '/')
                if (++depth > limit)
                    return true;
            i = j;
        }
    }
    return false;
}
} // namespace

bool LoadXmlFile(TiXmlDocument& doc, std::string_view path)
{
    // The document may have been used before, so its old nodes and error are dropped first.
    doc.Clear();
    doc.ClearError();
    doc.SetValue(std::string(path));
    RWopsPtr rw = OpenFile(path, "rb");
    if (!rw) {
        // A missing file is reported through the error code alone, without a log line.
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    Sint64 size = SDL_RWsize(rw.get());
    if (size <= 0) {
        LogBadData(path, "empty file");
        return false;
    }
    std::vector<char> raw(static_cast<size_t>(size) + 1, 0);
    if (ReadStream(raw.data(), static_cast<size_t>(size), 1, rw.get()) != 1) {
        LogBadData(path, "cannot be read");
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    rw.reset();
    std::string text;
    text.reserve(static_cast<size_t>(size));
    for (Sint64 i = 0; i < size; ++i) {
        char c = raw[static_cast<size_t>(i)];
        // CR LF and a lone CR each become one newline, so the line number logged for a parse error
        // counts every line once.
        if (c == '\r') {
            text.push_back('\n');
            if (i + 1 < size && raw[static_cast<size_t>(i + 1)] == '\n')
                ++i;
        } else if (c == '\0') {
            break; // the parser reads a C string
        } else {
            text.push_back(c);
        }
    }
    if (NestedDeeperThan(text, kMaxXmlDepth)) {
        LogBadData(path, FormatString("elements nested deeper than %d; not read", kMaxXmlDepth));
        doc.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // The parser takes the length of a multi-byte character from its first
    // byte and may step up to three bytes past the end of the text when the
    // text ends inside one: zero bytes there stop it, whatever the memory
    // beyond held.
    text.append(kXmlEndPadding, '\0');
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error()) {
        LogBadData(path, FormatString("%s (line %d)", doc.ErrorDesc(), doc.ErrorRow()));
        return false;
    }
    return true;
}
