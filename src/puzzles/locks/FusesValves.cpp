/*
 * Runs two puzzles whose state is shown through scene objects. In CFuses the sockets' invisible
 * flags are the state of the box: a press takes a fuse out, a second press or the release puts it
 * into a socket, and CheckLamps then compares the columns with kRequired. In CValves a press flips
 * two indicators at once, while Update moves needles and wheels towards the new state and fires
 * SOLVED when the needles are at rest. Both take their start position from the constructor,
 * whatever the scene held before.
 */
#include "puzzles/locks/FusesValves.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/Sparks.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"
#include "scene/SimpleEmitter.h"

namespace Kite {

using namespace PuzzleKit;

// ---------------------------------------------------------------- CFuses

CFuses::CFuses(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mSparks(MakeSparkEmitter())
{
    for (auto& object : scene->mObjects)
        Unlock(object.get());
    // Sockets are stored row by row, from 0: row 2, column 3 is entry (2 - 1) * 4 + 3 - 1 = 6, the
    // same formula as in Socket.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            mSockets[static_cast<size_t>((r - 1) * 4 + c - 1)] =
                FindPiece(scene, "STATIC_" + std::to_string(r) + "_" + std::to_string(c));
    for (int c = 1; c <= 4; ++c)
        mLamps[static_cast<size_t>(c - 1)] = FindPiece(scene, IndexedName("Lamp_1_", c));
    // Every visit starts from the same box: the fuses the player left
    // elsewhere in a saved game are put back first, so that the box always
    // holds the fuses its columns need.
    for (McfObject* socket : mSockets)
        if (socket)
            socket->bInvisible = false;
    static constexpr int kEmpty[9][2] = {{1, 2}, {1, 4}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 1}, {4, 3}, {1, 3}};
    for (const auto& cell : kEmpty)
        if (McfObject* socket = Socket(cell[0], cell[1]))
            socket->bInvisible = true;
    mCursorFuse = FindPiece(scene, "CURSOR_FUSE");
    HideObject(mCursorFuse, false);
    mSparkSource = Socket(2, 3);
    // Far above 100, which Update reads as "box not yet mended": the sparks go on until FUSE_SET
    // is set.
    fSparkTimer = 10000000.0f;
    // The pairs are applied in order, and the order matters: the first moves the fuse of (1, 1) to
    // (2, 1), and the fourth moves it on to (2, 2).
    static constexpr int kExchanges[5][4] = {{1, 1, 2, 1}, {3, 1, 4, 3}, {2, 4, 3, 2}, {2, 1, 2, 2}, {2, 4, 3, 3}};
    for (const auto& pair : kExchanges) {
        McfObject* a = Socket(pair[0], pair[1]);
        McfObject* b = Socket(pair[2], pair[3]);
        // Swapping the flags moves a fuse without changing how many there are; two sockets in the
        // same state stay as they are.
        if (a && b)
            std::swap(a->bInvisible, b->bInvisible);
    }
}

CFuses::~CFuses() = default;

bool CFuses::HasFuse(int row, int column) const { return !IsInvisible(Socket(row, column)); }

int CFuses::FusesInColumn(int column) const
{
    int count = 0;
    for (int r = 1; r <= 4; ++r)
        count += HasFuse(r, column) ? 1 : 0;
    return count;
}

// Must run after each change of a socket, since it counts the columns afresh. A lamp can come on
// again when its column gets a fuse too many or loses one.
void CFuses::CheckLamps()
{
    int counted = 0;
    for (int c = 1; c <= 4; ++c) {
        McfObject* lamp = mLamps[static_cast<size_t>(c - 1)];
        if (FusesInColumn(c) == kRequired[static_cast<size_t>(c - 1)]) {
            HideObject(lamp, true);
            ++counted;
        } else {
            ShowObject(lamp, false);
        }
    }
    if (counted == 4)
        mFiring.FireOnce(bSolved);
}

// Compares pointers with the stored sockets, so another object under the pointer counts as no
// socket.
McfObject* CFuses::SocketAt(int x, int y) const
{
    McfObject* hit = ObjectAt(mScene, x, y, 32, 0);
    if (!hit)
        return nullptr;
    for (McfObject* socket : mSockets)
        if (socket == hit)
            return socket;
    if (NameStartsWith(hit, "st"))
        LogSceneProblem(mScene, "\"" + hit->mName + "\" begins like a fuse socket but is none");
    return nullptr;
}

void CFuses::PutInto(McfObject* socket)
{
    // The hand is emptied first, so it is free even when there is no socket to fill.
    mHand = -1;
    if (!socket)
        return;
    socket->bInvisible = false;
    mSparkSource = socket;
    // A tenth of a second of sparks at the socket just filled. The value must stay at or below
    // 100, or Update would take it for the starting value.
    fSparkTimer = 0.1f;
    mHost.PlaySound("SPARK");
    CheckLamps();
}

// Serves both the press and the release. A click without a drag takes the fuse and puts it back
// where it came from; a drag to an empty socket moves it there.
void CFuses::Press(int x, int y)
{
    McfObject* socket = SocketAt(x, y);
    if (mHand < 0) {
        if (socket && !socket->bInvisible) {
            // The socket's index is the only record of where the fuse belongs, and Skip and a
            // failed drop both rely on it.
            socket->bInvisible = true;
            mHand = socket->mIndex;
            CheckLamps();
        }
        return;
    }
    if (socket && socket->bInvisible)
        PutInto(socket);
    else
        PutInto(mScene->GetObject(mHand));
}

void CFuses::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointer.Store(x, y);
}

void CFuses::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (!mHost.IsFlagSet("FUSE_SET")) {
        mHost.ShowMessage("FUSE_MISSED");
        return;
    }
    if (!bSolved)
        Press(x, y);
}

void CFuses::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Without a fuse in the hand a release must do nothing, or Press would take one out.
    if (mHand >= 0 && !bSolved)
        Press(x, y);
}

void CFuses::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    const bool flag = mHost.IsFlagSet("FUSE_SET");
    if (!flag) {
        // One lamp of the four, picked at random in each update, is shown or hidden with even
        // chance.
        const int n = Rand() % 4 + 1;
        McfObject* lamp = FindOptional(mScene, "LAMP_1_" + std::to_string(n));
        if (Rand() % 2 == 0)
            ShowObject(lamp, true);
        else
            HideObject(lamp, true);
    }
    UpdateSparks(*mSparks, elapsed);
    fSparkTimer -= Seconds(elapsed);
    if (fSparkTimer < 0)
        return;
    // Runs once, on the first update after FUSE_SET is set: the timer drops to 0, which ends the
    // long sparking, and CheckLamps replaces whatever the flicker left on the lamps.
    if (fSparkTimer > 100 && flag) {
        fSparkTimer = 0;
        CheckLamps();
    }
    if (!mSparkSource)
        return;
    const float side = Rand() & 1 ? 40.0f : -40.0f;
    // The scene offset turns the socket's place into logical screen coordinates, as AddSpark
    // expects. With a push of 0 the sparks start right at the point 40 to the left or right of the
    // socket.
    AddSpark(*mSparks, mSparkSource->fX + side + mScene->fOffsetX, mSparkSource->fY + mScene->fOffsetY, 0, 15,
             SparkColour{100, 100, 255}, 50);
}

void CFuses::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    SceneClip clip(dc, mScene, mHost);
    DrawSparks(dc, *mSparks, mScene);
    // The pointer is on the logical screen and the piece is drawn in scene coordinates, so the
    // offset is taken off.
    if (mHand >= 0 && mCursorFuse)
        DrawPieceAt(dc, mCursorFuse, static_cast<float>(mPointer.x) - mScene->fOffsetX,
                        static_cast<float>(mPointer.y) - mScene->fOffsetY);
    const int sx = TruncToInt(mScene->fOffsetX), sy = TruncToInt(mScene->fOffsetY);
    // The magnifier shows only while presses just remind, and only strictly inside the area from
    // (30, 30) to (610, 450) of the scene.
    if (!mHost.IsFlagSet("FUSE_SET") && mPointer.x > sx + 30 && mPointer.x < sx + 610 && mPointer.y > sy + 30 &&
        mPointer.y < sy + 450)
        mHost.SetCursor("magnify");
}

bool CFuses::CanSkip() { return mHost.IsFlagSet("FUSE_SET") && !bSolved; }

bool CFuses::Skip()
{
    // A fuse in the hand goes back into its socket, so that it is neither
    // lost nor saved as an empty socket.
    if (mHand >= 0) {
        if (McfObject* socket = mScene->GetObject(mHand))
            socket->bInvisible = false;
        mHand = -1;
    }
    bSolved = true;
    return false;
}

std::string CFuses::GetInstructions()
{
    if (!mHost.IsFlagSet("FUSE_SET") || bSolved)
        return std::string();
    return mHost.GetString("FUSES_INSTRUCTIONS");
}

// --------------------------------------------------------------- CValves

CValves::CValves(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (auto& object : scene->mObjects) {
        // The objects v1 to v7 are the press targets that MouseDown looks for; the wheels seen
        // turning are the separate VALVE_ pieces.
        if (IndexOfName(object.get(), "v", 1, 7) > 0)
            object->bInvisible = true;
    }
    for (int n = 1; n <= 7; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        mLamps[i] = FindPiece(scene, IndexedName("I_", n));
        mNeedles[i] = FindPiece(scene, IndexedName("PG_", n));
        mSmallNeedles[i] = FindPiece(scene, IndexedName("PG_", n, "_S"));
        mWheels[i] = FindPiece(scene, IndexedName("VALVE_", n));
        // The lamps show the start, also over a saved scene in which the
        // player had put some out.
        if (mIndicators[i])
            ShowObject(mLamps[i], false);
        else
            HideObject(mLamps[i], false);
    }
}

std::array<int, 2> CValves::IndicatorsOf(int valve)
{
    // The same pairs stand in mFirst and mSecond, which Turn uses, so a change to one must be made
    // in the other.
    static constexpr int kTable[7][2] = {{4, 5}, {1, 5}, {6, 2}, {3, 7}, {2, 3}, {4, 7}, {1, 6}};
    if (valve < 1 || valve > 7)
        return {0, 0};
    return {kTable[valve - 1][0], kTable[valve - 1][1]};
}

bool CValves::Working() const { return !bSolved && !IsHidden(mWheels[0]); }

// Takes a valve from 0 to 6, unlike IndicatorsOf, and ignores others. Turning a valve twice undoes
// it, and the order of turns does not matter. From the start, with 1, 3, 4 and 7 lit, valve 4 puts
// out 3 and 7, valve 1 swaps 4 for 5, and valve 2 puts out 1 and 5.
void CValves::Turn(int valve)
{
    if (valve < 0 || valve >= 7)
        return;
    const size_t v = static_cast<size_t>(valve);
    mValves[v] = !mValves[v];
    for (int n : {mFirst[v], mSecond[v]}) {
        const size_t i = static_cast<size_t>(n - 1);
        mIndicators[i] = !mIndicators[i];
        if (mIndicators[i])
            ShowObject(mLamps[i], false);
        else
            HideObject(mLamps[i], false);
    }
}

void CValves::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !Working())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    const int k = IndexOfName(hit, "v", 1, 7);
    if (k < 0) {
        if (hit->mName.size() > 1 && NameStartsWith(hit, "v") && !NameStartsWith(hit, "va"))
            LogSceneProblem(mScene, "\"" + hit->mName + "\" begins like a valve but is none");
        return;
    }
    // Names count from 1, Turn from 0.
    Turn(k - 1);
    mHost.PlaySound("VALVE");
}

void CValves::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fClock += Seconds(elapsed);
    // Gives 128 or 256 in turn, changing three times a second.
    const float blink = static_cast<float>((TruncToInt(fClock * 3) & 1) * 128 + 128);
    int atRest = 0;
    for (size_t i = 0; i < 7; ++i) {
        if (mLamps[i])
            mLamps[i]->fAlpha = blink;
        // A lit lamp's needles swing at one degree per hundredth of a second, so from 0 to -180
        // takes 1.8 seconds; from then on they jump at random between -180 and -189.
        if (mIndicators[i]) {
            for (McfObject* needle : {mNeedles[i], mSmallNeedles[i]}) {
                if (!needle)
                    continue;
                if (needle->fAngle > -180)
                    needle->fAngle -= elapsed;
                else
                    needle->fAngle = -(180.0f + static_cast<float>(Rand() % 10));
            }
        } else {
            for (McfObject* needle : {mNeedles[i], mSmallNeedles[i]}) {
                if (!needle)
                    continue;
                // The way back has the same speed and is cut off at 0, so the exact comparison
                // with 0 below can succeed.
                needle->fAngle += elapsed;
                if (needle->fAngle >= 0)
                    needle->fAngle = 0;
            }
            HideObject(mLamps[i], false);
            // At rest means at 0 after this update's step, also for a
            // needle that was there already.
            if (!mSmallNeedles[i] || mSmallNeedles[i]->fAngle == 0)
                ++atRest;
        }
        if (McfObject* wheel = mWheels[i]) {
            // Ten degrees per hundredth: a full turn takes 0.36 seconds. Stopping at the goal
            // keeps a long update from overshooting it.
            const float step = 10 * elapsed;
            const float goal = mValves[i] ? 0.0f : 360.0f;
            if (wheel->fAngle < goal)
                wheel->fAngle = wheel->fAngle + step >= goal ? goal : wheel->fAngle + step;
            else if (wheel->fAngle > goal)
                wheel->fAngle = wheel->fAngle - step <= goal ? goal : wheel->fAngle - step;
        }
    }
    // Waits for the needles, so the last turn of a valve does not solve the puzzle at once, and a
    // further turn can still light lamps again.
    if (atRest == 7 && !bSolved) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CValves::CanSkip() { return Working(); }

bool CValves::Skip()
{
    mValves.fill(false);
    bSolved = true;
    return false;
}

void CValves::FastForward()
{
    // Six steps of one second. A needle coming back from -189 is at 0 after the second, since it
    // moves at most 100 degrees a step.
    for (int i = 0; i < 6; ++i)
        Update(100);
}

std::string CValves::GetInstructions()
{
    if (!Working())
        return std::string();
    return mHost.GetString("VALVES_INSTRUCTIONS");
}

} // namespace Kite
