#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

struct McfObject;

namespace Kite::PuzzleKit {

// Object names are stored lower-cased, with blanks and '-' turned into '_'.
// Every name test of a puzzle goes through these helpers, so a name written
// with capitals or a '-' ("Fish_3-1", "DIAL") still matches.

// A fixed name as the scene loader stores it.
std::string NormalizedName(std::string_view name);
// Whole-name test, ignoring case ('-' and blanks in name count as '_').
bool NameIs(const McfObject* object, std::string_view name);
bool NameIs(std::string_view objectName, std::string_view name);
// Prefix test, ignoring case.
bool NameStartsWith(const McfObject* object, std::string_view prefix);
bool NameStartsWith(std::string_view objectName, std::string_view prefix);

// An inclusive range for one number of an indexed name.
struct IndexRange {
    int low, high;
};

// Exact indexed-name patterns. The pattern is a fixed text in which each
// "{}" stands for a whole number written in decimal without sign or leading
// zero (at most 9 digits); the literal parts are compared ignoring case.
// The numbers found are stored in out (as many as there are ranges) when
// the whole name fits and every number lies in its range. Names that only
// begin like the pattern ("P3x", "static_1", "button_12") do not match.
bool MatchIndexedName(std::string_view objectName, std::string_view pattern, std::initializer_list<IndexRange> ranges,
                      int* out);
// The number of a name of the form prefix + number (+ suffix) within
// [low, high], or -1.
int IndexOfName(std::string_view objectName, std::string_view prefix, int low, int high,
                std::string_view suffix = {});
int IndexOfName(const McfObject* object, std::string_view prefix, int low, int high, std::string_view suffix = {});

// Names built from numbers and object names; data is never used as a
// format.
std::string IndexedName(std::string_view prefix, int index, std::string_view suffix = {});
// "SOLVED_" followed by the upper-cased object name.
std::string SolvedActionFor(std::string_view objectName);
// "ANG" followed by a whole-number angle.
std::string AngleAction(int degrees);

} // namespace Kite::PuzzleKit
