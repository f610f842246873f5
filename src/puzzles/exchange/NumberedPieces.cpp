/*
 * Keeps an exchange scene's pieces in number order and translates between objects, piece numbers
 * and list positions. Piece n sits at index n - 1, and missing pieces keep their slot as null so
 * that the later numbers don't shift.
 */
#include "puzzles/exchange/NumberedPieces.h"

#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "scene/McfFile.h"

#include <cctype>

namespace Kite::PuzzleKit {

NumberedPieces::NumberedPieces(McfFile* scene, int count) : mScene(scene)
{
    for (int n = 1; n <= count; ++n)
        mPieces.push_back(FindPiece(scene, IndexedName("", n)));
}

McfObject* NumberedPieces::Get(int number) const
{
    if (number < 1 || number > Count())
        return nullptr;
    return mPieces[static_cast<size_t>(number - 1)];
}

int NumberedPieces::NumberOf(const McfObject* object) const
{
    if (!object)
        return -1;
    const int n = IndexOfName(object, "", 1, Count());
    // Comparing the object itself also rejects a different object that bears a piece's name.
    if (n > 0 && Get(n) == object)
        return n;
    LogSceneProblem(mScene, "\"" + object->mName + "\" is named like a piece but is none of \"1\" to \"" +
                                std::to_string(Count()) + "\"");
    return -1;
}

int NumberedPieces::NumberAt(int listPosition) const
{
    // Callers pass -1 for "nothing selected", which must not match a piece.
    if (listPosition < 0)
        return -1;
    for (int n = 1; n <= Count(); ++n)
        if (const McfObject* piece = Get(n); piece && piece->mIndex == listPosition)
            return n;
    return -1;
}

bool NameBeginsWithOneOf(const McfObject* object, std::string_view chars)
{
    if (!object || object->mName.empty())
        return false;
    // Case is ignored. The cast matters because tolower is undefined for negative char values.
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(object->mName[0])));
    for (char c : chars)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(c))) == first)
            return true;
    return false;
}

} // namespace Kite::PuzzleKit
