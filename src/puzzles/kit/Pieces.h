#pragma once
#include <cstdint>
#include <string_view>

struct McfObject;
namespace Kite {
class McfFile;
class Image;
} // namespace Kite

namespace Kite::PuzzleKit {

// Lookups of the objects a puzzle names. A puzzle keeps the pointers it
// finds at construction (the scene owns the objects and outlives the
// puzzle). An object the scene lacks is logged once and stays null; the
// state tests below treat null as hidden and invisible, so a puzzle never
// dereferences it.

// The object of a fixed name, looked up as the loader stores names; null
// and one log line when the scene lacks it.
McfObject* FindPiece(McfFile* scene, std::string_view name);
// The same without a log line, for objects that may be absent by design.
McfObject* FindOptional(McfFile* scene, std::string_view name);
// The object's position in the scene's list, or -1 (logged).
int FindPieceIndex(McfFile* scene, std::string_view name);

// The topmost object under a point of the logical screen: the scene's own
// hit test (hidden, fading, locked and transparent objects are never hit,
// objects marked invisible are). Null when nothing is hit.
McfObject* ObjectAt(McfFile* scene, int x, int y, int square = 0, int threshold = 0);
// The alpha (0..255) of the object's pixel under a point of the logical
// screen (the scene offset is taken off), drawn from the scene's atlas or
// the object's own image; 0 for a missing object.
uint32_t AlphaUnder(McfFile* scene, McfObject* object, int x, int y);
// The picture an object is drawn from: the scene's atlas, else its own.
Image* PictureOf(McfFile* scene, McfObject* object);

// State tests that accept a missing object.
bool IsHidden(const McfObject* object);    // missing: true
bool IsInvisible(const McfObject* object); // missing: true
bool IsLocked(const McfObject* object);    // missing: false
float AlphaOf(const McfObject* object);    // missing: 0
void Lock(McfObject* object);
void Unlock(McfObject* object);
// Takes a piece out of the scene's drawing and hit tests at once, keeping
// its alpha, so that the puzzle can still draw it itself.
void SetHidden(McfObject* object, bool hidden);

// Home test on whole numbers: (int)fHomeX == (int)fX and likewise y.
bool IsAtHome(const McfObject* object);
// Exchanges the positions (fX, fY) of two pieces.
void SwapPositions(McfObject* a, McfObject* b);
// A point of the logical screen relative to the scene (offset taken off).
int SceneX(const McfFile* scene, int x);
int SceneY(const McfFile* scene, int y);

} // namespace Kite::PuzzleKit
