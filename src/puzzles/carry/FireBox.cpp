/*
 * Stores the pointer and leaves skipping to shared helpers that work on the solved flag.
 */
#include "puzzles/carry/FireBox.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"

namespace Kite {

using namespace PuzzleKit;

CFireBox::CFireBox(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host) {}

void CFireBox::MouseMove(int x, int y) { mPointer.Store(x, y); }

bool CFireBox::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CFireBox::Skip() { return SkipBySolving(bSolved); }

std::string CFireBox::GetInstructions()
{
    if (bSolved)
        return std::string();
    // A scene with an EAGLE piece gets the animal box text and any other the fire box text.
    return mHost.GetString(FindOptional(mScene, "EAGLE") ? "ANIMALBOX_INSTRUCTIONS" : "FIREBOX_INSTRUCTIONS");
}

} // namespace Kite
