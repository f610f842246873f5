#pragma once
#include <string_view>
#include <vector>

struct McfObject;
namespace Kite {
class McfFile;
}

namespace Kite::PuzzleKit {

// The pieces "1" to "N" of an exchange scene, looked up once at
// construction (a missing piece is logged once and stays null).
class NumberedPieces {
public:
    NumberedPieces(McfFile* scene, int count);

    int Count() const { return static_cast<int>(mPieces.size()); }
    // Piece n (1 to N), null when the scene lacks it or n is outside.
    McfObject* Get(int number) const;
    const std::vector<McfObject*>& All() const { return mPieces; }

    // The number of a clicked object whose name begins with an accepted
    // character: its name must be one of the pieces' names. Anything else
    // ("19" in a scene of eight pieces, "1a") is logged once and answers -1.
    int NumberOf(const McfObject* object) const;
    // The number of the piece at a position in the scene's list, or -1.
    int NumberAt(int listPosition) const;

private:
    McfFile* mScene;
    std::vector<McfObject*> mPieces;
};

// Whether the first character of the object's name is one of chars.
bool NameBeginsWithOneOf(const McfObject* object, std::string_view chars);

} // namespace Kite::PuzzleKit
