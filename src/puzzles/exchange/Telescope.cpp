/*
 * Pans a large picture under a fixed view while an arrow button is held, and fires SOLVED once
 * when the picture is brought near a set spot. MouseDown stores the held direction, Update moves
 * the picture by it, and MouseUp clears it. The spot is tested within the same update as the
 * movement, so nothing is checked while no button is held.
 */
#include "puzzles/exchange/Telescope.h"

#include "graphics/Image.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <array>

namespace Kite {

using namespace PuzzleKit;

namespace {

// By direction: the button's name and its pressed frame's.
constexpr std::array<const char*, 4> kButtons{"uu", "du", "ru", "lu"};
constexpr std::array<const char*, 4> kPressed{"up", "dp", "rp", "lp"};

constexpr float kSpeed = 1.5f;
constexpr float kSpotX = 958, kSpotY = 367;

} // namespace

CTelescope::CTelescope(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (const char* pressed : kPressed)
        scene->HideByPrefix(pressed, false);
    mWall = FindPiece(scene, "WALL");
}

void CTelescope::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || mDirection != kNone)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    for (int d = 0; d < 4; ++d)
        if (NameIs(hit, kButtons[static_cast<size_t>(d)])) {
            mDirection = d;
            mScene->HideByPrefix(kButtons[static_cast<size_t>(d)], false);
            mScene->ShowByPrefix(kPressed[static_cast<size_t>(d)], false);
            mHost.PlaySound("telescope");
            return;
        }
}

void CTelescope::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    mDirection = kNone;
    // All four buttons are restored, whichever was held, so a release away from the button ends
    // the pan too.
    for (const char* pressed : {"rp", "lp", "dp", "up"})
        mScene->HideByPrefix(pressed, false);
    for (const char* button : {"ru", "lu", "du", "uu"})
        mScene->ShowByPrefix(button, false);
}

void CTelescope::Update(float elapsed)
{
    if (!mFiring.Enter() || mDirection == kNone || !mWall)
        return;
    const float step = kSpeed * elapsed;
    switch (mDirection) {
    // The picture moves against the arrow: looking up shifts it toward larger y.
    case kUp: mWall->fY += step; break;
    case kDown: mWall->fY -= step; break;
    case kRight: mWall->fX -= step; break;
    default: mWall->fX += step; break;
    }
    Image* image = mWall->mImage.get();
    if (!image) {
        LogSceneProblem(mScene, "\"WALL\" has no image of its own, so the view cannot be kept covered");
        return;
    }
    const int w = image->GetWidth(), h = image->GetHeight();
    // A picture 2000 wide may have its centre from -360 to 1000. If it is narrower than the view
    // the two limits cross, and the outer min decides: width 600 gives 300.
    mWall->fX = std::min(std::max(mWall->fX, 640.0f - w / 2), static_cast<float>(w / 2));
    mWall->fY = std::min(std::max(mWall->fY, 480.0f - h / 2), static_cast<float>(h / 2));
    const float dx = mWall->fX - kSpotX, dy = mWall->fY - kSpotY;
    // The squared distance avoids a root: a centre at (900, 300) gives 3364 + 4489 = 7853 and
    // solves, while (880, 300) gives 10573 and does not.
    if (!bSolved && dx * dx + dy * dy < 10000) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

} // namespace Kite
