/*
 * Finds a puzzle's scene objects and wraps the reads and changes of their state, accepting a null
 * object or scene. The lookups build on FindOptional, which normalises the name, and FindPiece
 * adds the log line. AlphaUnder combines PictureOf with SceneX and SceneY to test a single pixel.
 */
#include "puzzles/kit/Pieces.h"

#include "base/TruncToInt.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/PuzzleLog.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"

#include <utility>

namespace Kite::PuzzleKit {

McfObject* FindOptional(McfFile* scene, std::string_view name)
{
    return scene ? scene->FindObject(NormalizedName(name)) : nullptr;
}

McfObject* FindPiece(McfFile* scene, std::string_view name)
{
    McfObject* object = FindOptional(scene, name);
    // A null scene also ends up here, since FindOptional returns null for it.
    if (!object)
        LogSceneProblem(scene, "no object \"" + std::string(name) + "\" for the puzzle");
    return object;
}

int FindPieceIndex(McfFile* scene, std::string_view name)
{
    McfObject* object = FindPiece(scene, name);
    return object ? object->mIndex : -1;
}

McfObject* ObjectAt(McfFile* scene, int x, int y, int square, int threshold)
{
    return scene ? scene->GetObject(scene->FindObjectAt(x, y, square, threshold)) : nullptr;
}

Image* PictureOf(McfFile* scene, McfObject* object)
{
    if (scene && scene->mAtlas)
        return scene->mAtlas.get();
    return object ? object->mImage.get() : nullptr;
}

uint32_t AlphaUnder(McfFile* scene, McfObject* object, int x, int y)
{
    if (!scene || !object)
        return 0;
    return ObjectAlphaAt(object, SceneX(scene, x), SceneY(scene, y), PictureOf(scene, object), scene, false);
}

bool IsHidden(const McfObject* object) { return !object || object->bHidden; }
bool IsInvisible(const McfObject* object) { return !object || object->bInvisible; }
bool IsLocked(const McfObject* object) { return object && object->IsLocked(); }
float AlphaOf(const McfObject* object) { return object ? object->fAlpha : 0.0f; }

void Lock(McfObject* object)
{
    // Only the lock bits change here and in Unlock; the other flags keep their values.
    if (object)
        object->mFlags |= kObjectLocked;
}

void Unlock(McfObject* object)
{
    if (object)
        object->mFlags &= ~kObjectLocked;
}

void SetHidden(McfObject* object, bool hidden)
{
    if (object)
        object->bHidden = hidden;
}

bool IsAtHome(const McfObject* object)
{
    // Fractions are ignored: 100.9 counts as home for 100.2, but 99.9 does not count for 100.0. A
    // missing object is never at home.
    return object && TruncToInt(object->fHomeX) == TruncToInt(object->fX) &&
           TruncToInt(object->fHomeY) == TruncToInt(object->fY);
}

void SwapPositions(McfObject* a, McfObject* b)
{
    if (!a || !b)
        return;
    // Home positions and glide targets stay with their pieces, so IsAtHome may change its answer
    // for both after a swap.
    std::swap(a->fX, b->fX);
    std::swap(a->fY, b->fY);
}

// The offset is subtracted before truncating: x 100 with offset 10.5 gives 89.5 and so 89, while
// truncating the offset first would give 90.
int SceneX(const McfFile* scene, int x) { return scene ? TruncToInt(x - static_cast<double>(scene->fOffsetX)) : x; }
int SceneY(const McfFile* scene, int y) { return scene ? TruncToInt(y - static_cast<double>(scene->fOffsetY)) : y; }

} // namespace Kite::PuzzleKit
