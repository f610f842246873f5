/*
 * Keeps six stacks as lists of colour numbers from the bottom up, and shows all the plates with
 * just three scene objects, one for each colour. A press marks the top plate as carried but leaves
 * it in its list; putting it down may move it to another list and then starts a short drop. Update
 * runs that drop and tests the stacks only when the plate has landed, and until then presses and
 * releases do nothing.
 */
#include "puzzles/carry/Plates.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <utility>

namespace Kite {

using namespace PuzzleKit;

namespace {

// Places of the bottom plates, in the same stack order as Targets().
constexpr int kPlaces[6][2] = {{136, 156}, {327, 156}, {521, 156}, {136, 372}, {327, 372}, {521, 372}};

} // namespace

const std::array<std::array<int, 3>, 6>& CPlates::Targets()
{
    static constexpr std::array<std::array<int, 3>, 6> kTargets{{{kGreen, kRed, kBlue},
                                                                 {kRed, kBlue, kGreen},
                                                                 {kBlue, kRed, kGreen},
                                                                 {kGreen, kBlue, kRed},
                                                                 {kRed, kGreen, kBlue},
                                                                 {kBlue, kGreen, kRed}}};
    return kTargets;
}

CPlates::CPlates(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    mPlateObjects = {FindPiece(scene, "PLATE_GREEN"), FindPiece(scene, "PLATE_RED"), FindPiece(scene, "PLATE_BLUE")};
    for (McfObject* plate : mPlateObjects)
        SetHidden(plate, true);
    for (size_t s = 0; s < mStacks.size(); ++s) {
        mStacks[s].x = kPlaces[s][0];
        mStacks[s].y = kPlaces[s][1];
        mStacks[s].plates.assign(Targets()[s].begin(), Targets()[s].end());
    }
    // Swapping single plates keeps three on each stack and six of each colour, so the plates still
    // suffice for the targets. The random numbers go into locals first because C++ does not fix
    // the order in which function arguments are evaluated.
    for (int i = 0; i < 20; ++i) {
        const int c = Rand();
        const int k = Rand() % 3;
        const int d = Rand();
        const int e = Rand();
        std::swap(mStacks[static_cast<size_t>(d % 6)].plates[static_cast<size_t>(e % 3)],
                  mStacks[static_cast<size_t>(c % 6)].plates[static_cast<size_t>(k)]);
    }
    mCloth = FindPiece(scene, "CLOTH");
    mStatic2 = FindPiece(scene, "STATIC_2");
}

CPlates::~CPlates() = default;

McfObject* CPlates::PlateObject(int colour) const
{
    return colour >= 0 && colour < 3 ? mPlateObjects[static_cast<size_t>(colour)] : nullptr;
}

bool CPlates::InPlay() const { return mHost.IsFlagSet("CURTAIN_OPEN") && !bSolved && !bDropping; }

void CPlates::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointer.Store(x, y);
}

void CPlates::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !InPlay())
        return;
    Press(x, y);
}

void CPlates::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !InPlay())
        return;
    if (mCarriedStack >= 0)
        Press(x, y);
}

// Moves the green plate object to the top plate of each stack in turn and tests its pixels there;
// the first stack hit wins. With three plates on the stack at y 156, top is 2 and the probe stands
// at 126. An empty stack is probed at its bottom place, so it can still receive a plate.
int CPlates::StackAt(int x, int y)
{
    McfObject* probe = mPlateObjects[kGreen];
    if (!probe)
        return -1;
    for (size_t s = 0; s < mStacks.size(); ++s) {
        const Stack& stack = mStacks[s];
        const int top = stack.plates.empty() ? 0 : static_cast<int>(stack.plates.size()) - 1;
        probe->fX = static_cast<float>(stack.x);
        probe->fY = static_cast<float>(stack.y - 15 * top);
        if (AlphaUnder(mScene, probe, x, y) > 0)
            return static_cast<int>(s);
    }
    return -1;
}

void CPlates::Press(int x, int y)
{
    const bool carrying = mCarriedStack >= 0;
    const int hit = carrying ? StackAt(x - 50, y - 50) : StackAt(x, y);
    if (!carrying) {
        if (hit >= 0 && !mStacks[static_cast<size_t>(hit)].plates.empty()) {
            mCarriedStack = hit;
            mCarriedIndex = static_cast<int>(mStacks[static_cast<size_t>(hit)].plates.size()) - 1;
        }
        return;
    }
    // A miss, the plate's own stack or a full stack changes no list; the drop started below then
    // lets the plate fall back where it was.
    if (hit >= 0 && hit != mCarriedStack) {
        Stack& to = mStacks[static_cast<size_t>(hit)];
        if (to.plates.size() >= 5) {
            mHost.ShowMessage("PLATES_TOOMUCH");
        } else {
            Stack& from = mStacks[static_cast<size_t>(mCarriedStack)];
            to.plates.push_back(from.plates.back());
            from.plates.pop_back();
            // The mark follows the plate, so that Draw animates it on its new stack.
            mCarriedStack = hit;
            mCarriedIndex = static_cast<int>(to.plates.size()) - 1;
        }
    }
    bDropping = true;
    fDropTime = 1;
}

void CPlates::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (!mHost.IsFlagSet("CURTAIN_OPEN"))
        return;
    if (mCloth) {
        mCloth->fScaleX = std::max(mCloth->fScaleX - 0.5f * elapsed, 10.0f);
        // Half the cloth's width, with the scale taken as a percentage, plus 30: a frame 400 wide
        // at scale 10 gives 20 + 30 = 50.
        mCloth->fX = mScene->GetFrameWidth(mCloth->mFrame) * mCloth->fScaleX / 200.0f + 30.0f;
    }
    if (!bDropping)
        return;
    // Runs from 1 to 0 in about 33 units of elapsed time; Draw turns it into the height still to
    // fall.
    fDropTime -= 0.03f * elapsed;
    if (fDropTime > 0)
        return;
    mHost.PlaySound("plate");
    bDropping = false;
    // Cleared only now, because Draw needs the mark to find the falling plate.
    mCarriedStack = mCarriedIndex = -1;
    int count = 0;
    // Comparing both ranges by their ends also compares their lengths, so a stack of two or four
    // plates never matches. Each match counts its three plates, and six matches make 18.
    for (size_t s = 0; s < mStacks.size(); ++s)
        if (std::equal(mStacks[s].plates.begin(), mStacks[s].plates.end(), Targets()[s].begin(), Targets()[s].end()))
            count += 3;
    if (count == 18)
        mFiring.FireOnce(bSolved);
}

void CPlates::Draw(DrawContext* dc)
{
    SceneClip clip(dc, mScene, mHost);
    for (size_t s = 0; s < mStacks.size(); ++s) {
        const Stack& stack = mStacks[s];
        for (size_t j = 0; j < stack.plates.size(); ++j) {
            const bool carried = static_cast<int>(s) == mCarriedStack && static_cast<int>(j) == mCarriedIndex;
            // The plate in the hand is still in its list, so it is left out here and drawn last,
            // over the cloth.
            if (carried && !bDropping)
                continue;
            float y = static_cast<float>(stack.y - 15 * static_cast<int>(j));
            // Starts 30 pixels above its place and comes down as the time runs out.
            if (carried)
                y -= 30 * fDropTime;
            DrawPieceAt(dc, PlateObject(stack.plates[j]), static_cast<float>(stack.x), y);
        }
    }
    DrawPiece(dc, mStatic2);
    DrawPiece(dc, mCloth);
    if (mCarriedStack >= 0 && !bDropping) {
        const Stack& stack = mStacks[static_cast<size_t>(mCarriedStack)];
        DrawPieceAt(dc, PlateObject(stack.plates[static_cast<size_t>(mCarriedIndex)]),
                    mPointer.x - mScene->fOffsetX - 50, mPointer.y - mScene->fOffsetY - 50);
    }
}

// Unlike InPlay(), this allows a skip during a drop.
bool CPlates::CanSkip() { return mHost.IsFlagSet("CURTAIN_OPEN") && !bSolved; }

bool CPlates::Skip()
{
    // The hand and a running drop end first.
    mCarriedStack = mCarriedIndex = -1;
    // Without this, Update would finish the drop and run its test on the skipped stacks.
    bDropping = false;
    fDropTime = 0;
    bSolved = true;
    for (size_t s = 0; s < mStacks.size(); ++s)
        mStacks[s].plates.assign(Targets()[s].begin(), Targets()[s].end());
    return false;
}

std::string CPlates::GetInstructions()
{
    if (!mHost.IsFlagSet("CURTAIN_OPEN") || bSolved)
        return std::string();
    return mHost.GetString("PLATES_INSTRUCTIONS");
}

} // namespace Kite
