/*
 * Answers for the hint, the skip offer and the instructions from host flags, bSolved and the
 * invisible mark of one scene object. It handles no clicks itself. Skip and instructions share one
 * condition, so they come and go together.
 */
#include "puzzles/controllers/Monkeys.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"

namespace Kite {

using namespace PuzzleKit;

CMonkeys::CMonkeys(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mKey(FindPiece(scene, "B_1_2"))
{
}

CMonkeys::~CMonkeys() = default;

void CMonkeys::DrawOverlay(DrawContext* dc)
{
    if (!bSolved && mHost.IsFlagSet("MONKEYS") && mHost.IsFlagSet("MONKEY_HAND"))
        mHint.Draw(dc, mScene, mHost);
}

bool CMonkeys::CanSkip() { return !bSolved && !IsInvisible(mKey); }

bool CMonkeys::Skip() { return SkipBySolving(bSolved); }

std::string CMonkeys::GetInstructions()
{
    if (bSolved || IsInvisible(mKey))
        return std::string();
    return mHost.GetString("MONKEYS_INSTRUCTIONS");
}

} // namespace Kite
