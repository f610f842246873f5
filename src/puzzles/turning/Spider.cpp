/*
 * Swings eight legs in 30-degree steps, each held between its neighbours or a fixed end, until
 * they take the target pose. Turn does the movement and sets bSolved, which is never cleared;
 * TurnLeg adds the range check and the firing. The constructor scrambles through Turn itself, so
 * no action fires during its twenty steps.
 */
#include "puzzles/turning/Spider.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

CSpider::CSpider(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int i = 0; i < 8; ++i)
        mLegs[static_cast<size_t>(i)] = FindPiece(scene, IndexedName("LEG_", i + 1));
    for (int n = 0; n < 20; ++n)
        Turn(Rand() % 8, false);
    // A pose reached by the scramble is reported once, at the first update.
    if (bSolved)
        mFiring.Fire("SOLVED");
}

float CSpider::Angle(int i) const
{
    const McfObject* leg = mLegs[static_cast<size_t>(i)];
    return leg ? leg->fAngle : 0.0f;
}

bool CSpider::Turn(int p, bool repeat)
{
    McfObject* leg = mLegs[static_cast<size_t>(p)];
    if (!leg)
        return false;
    const float before = leg->fAngle;
    int& direction = mDirection[static_cast<size_t>(p)];
    if (direction == 1) {
        // These limits and the ones for swinging down keep legs 0 to 3 in rising order within -60
        // to 30, and legs 4 to 7 in falling order within 60 to -30.
        const float limit = p <= 2 ? Angle(p + 1) : p == 3 ? 30.0f : p == 4 ? 60.0f : Angle(p - 1);
        leg->fAngle += 30;
        if (leg->fAngle > limit) {
            leg->fAngle = limit;
            direction = 0;
            // A blocked leg tries the other way once. With legs 0 and 1 both at 0, leg 0 going up
            // is held at 0, turns round and ends at -30. The repeat flag stops the recursion when
            // both ways are blocked.
            if (!repeat)
                Turn(p, true);
        }
    } else {
        const float limit = p == 0 ? -60.0f : p <= 3 ? Angle(p - 1) : p <= 6 ? Angle(p + 1) : -30.0f;
        leg->fAngle -= 30;
        if (leg->fAngle < limit) {
            leg->fAngle = limit;
            direction = 1;
            if (!repeat)
                Turn(p, true);
        }
    }
    bool pose = true;
    // A missing leg rules out the pose, even where the target is 0.
    for (int i = 0; i < 8; ++i)
        pose = pose && mLegs[static_cast<size_t>(i)] && Angle(i) == kPose[static_cast<size_t>(i)];
    if (pose)
        bSolved = true;
    return leg->fAngle != before;
}

bool CSpider::TurnLeg(int p, bool repeat)
{
    if (p < 0 || p > 7)
        return false;
    const bool changed = Turn(p, repeat);
    if (bSolved)
        mFiring.Fire("SOLVED");
    return changed;
}

void CSpider::Update(float /*elapsed*/) { mFiring.Enter(); }

void CSpider::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    for (int p = 0; hit && p < 8; ++p)
        if (mLegs[static_cast<size_t>(p)] == hit) {
            // A leg blocked on both sides makes no sound.
            if (TurnLeg(p, false))
                mHost.PlaySound("metal_click");
            return;
        }
}

} // namespace Kite
