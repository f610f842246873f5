#pragma once
#include "base/SdlHandles.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

class TiXmlDocument;

// --- The file layer -------------------------------------------------------
// Data files are stored with lower-case names. A relative path (relative to
// the game folder, the working directory) is normalised: '\' becomes '/' and
// the whole path is lower-cased. An absolute path (the per-user folder, a
// temporary folder) is used as written.
std::string GameFilePath(std::string_view path);

// Opens a file through SDL; mode as for SDL_RWFromFile ("rb", "wb", ...).
// Null when the file cannot be opened.
RWopsPtr OpenFile(std::string_view path, const char* mode);

size_t ReadStream(void* buffer, size_t itemSize, size_t itemCount, SDL_RWops* stream);
size_t WriteStream(const void* buffer, size_t itemSize, size_t itemCount, SDL_RWops* stream);

// Reads a whole file through the file layer. False when it cannot be opened
// or read; an empty file reads as an empty string and true.
bool ReadWholeFile(std::string_view path, std::string& out);
bool FileExists(std::string_view path);

// --- Text -------------------------------------------------------------------
// printf-style formatting; the result holds at most 511 characters. Never
// pass data as the format: use FormatString("%s", text).
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

// -1, 0 or 1 comparing lower-case copies byte by byte (bytes unsigned).
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

std::string StringToLower(std::string_view s); // A-Z -> a-z, other bytes unchanged
std::string StringToUpper(std::string_view s); // a-z -> A-Z
std::string NormalizePath(std::string_view s); // '\' -> '/', then lower-case
// True when a name that data or a script gives for a file would reach
// outside the game folder: an absolute path ('/' or '\' first, or a drive
// letter), a ".." part, or a zero byte. Such names are refused.
bool LeavesGameFolder(std::string_view name);
// LeavesGameFolder, with a log line naming such a name and what it named
// ("sound", "image", ...).
bool RefuseOutsideGameFolder(std::string_view name, std::string_view what);

// Strict parsers of the font descriptor language: false and 0 on any
// character they do not accept.
bool StringToDouble(std::string_view text, double& out);
bool StringToInt(std::string_view text, int& out);

// Lenient number parsing for data files, independent of the locale, in the
// manner of atof/atoi: leading blanks are skipped, parsing stops at the first
// character that does not fit, nothing parsable gives 0, and values that are
// not finite give 0. ParseInt saturates at the int range.
double ParseNumber(std::string_view text);
float ParseFloat(std::string_view text);
int ParseInt(std::string_view text);

// --- XML ----------------------------------------------------------------------
// Loads a TinyXML document through the file layer (CR LF and lone CR become
// LF). False when the file is missing (error 2 is set), empty (no error set),
// nested deeper than kMaxXmlDepth elements or does not parse. Every failure
// but a missing file is named in the log with its reason (the parser's
// message and line).
constexpr int kMaxXmlDepth = 256;
bool LoadXmlFile(TiXmlDocument& doc, std::string_view path);
