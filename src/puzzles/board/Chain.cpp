/*
 * Drags a key along a fixed winding line and fires SOLVED near its end; a second, separate
 * listener lifts a lowered chain. The CChain constructor turns the steps into corner points.
 * MouseDown near the start begins a drag, MouseMove projects the pointer onto the line with
 * Nearest and looks up the step's angle with StepAt, and Update turns both halves of the key
 * toward that angle. Straying, jumping along the line or letting go before the end sends the key
 * back through ResetKey.
 */
#include "puzzles/board/Chain.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {

// Neighbouring angles differ by exactly 45, with -45 written instead of 315, because Update eases
// the angle as a plain number and would otherwise swing the long way round. The lengths add up to
// 3596, so kTotal has to change with them.
constexpr CChain::PathStep kPath[] = {
    {0, 468},   {45, 10},  {90, 52},   {135, 10}, {180, 250}, {135, 10}, {90, 120},  {135, 10}, {180, 48},
    {225, 10},  {270, 115}, {225, 10}, {180, 48},  {135, 10}, {90, 182},  {45, 10},  {0, 115},   {45, 10},
    {90, 53},   {135, 10}, {180, 180}, {225, 10}, {270, 280}, {225, 10}, {180, 50},  {135, 10}, {90, 347},
    {45, 10},   {0, 314},  {-45, 10},  {-90, 180}, {-45, 10}, {0, 52},    {45, 10},  {90, 182},  {45, 10},
    {0, 52},    {-45, 10}, {-90, 248}, {-45, 10}, {0, 60},
};

constexpr double kPi = 3.14159265358979323846;

} // namespace

CChain::CChain(McfFile* scene, PuzzleHost& host)
    : CEventListener(1010, scene), mHost(host), mFiring(host), mSteps(std::begin(kPath), std::end(kPath))
{
    mTop = FindPiece(scene, "KEY_TOP");
    mBottom = FindPiece(scene, "KEY_BOTTOM");
    Point p{kStartX, kStartY};
    mCorners.push_back(p);
    // Corners are cut to whole numbers before the next step starts from them: 468 to the right
    // gives (581, 36), then 10 at 45 degrees gives (588, 43). mCorners ends one longer than
    // mSteps, which lets Nearest read corner i + 1.
    for (const PathStep& step : mSteps) {
        const double a = step.angle * kPi / 180.0;
        p = Point{TruncToInt(std::cos(a) * step.length + p.x), TruncToInt(std::sin(a) * step.length + p.y)};
        mCorners.push_back(p);
    }
    ResetKey();
}

CChain::~CChain() = default;

void CChain::ResetKey()
{
    bDragging = false;
    for (McfObject* half : {mTop, mBottom}) {
        if (!half)
            continue;
        half->fX = kStartX;
        half->fY = kStartY;
        half->fAngle = 0;
    }
    fLast = 0;
    fTarget = 0;
}

// Projects the point onto the steps in turn and keeps the smallest distance; on a tie the earlier
// step stays. With t outside 0 to 1 the distance is taken to a corner, but along still uses t
// itself, so a point before the start gives a negative value, for which StepAt answers -1.
void CChain::Nearest(int x, int y, float& distance, float& along) const
{
    double best = 1000;
    double before = 0;
    along = 0;
    for (size_t i = 0; i < mSteps.size(); ++i) {
        const Point a = mCorners[i], b = mCorners[i + 1];
        const double bx = b.x - a.x, by = b.y - a.y;
        const double length2 = bx * bx + by * by;
        const double t = length2 > 0 ? ((x - a.x) * bx + (y - a.y) * by) / length2 : 0.0;
        double qx, qy;
        if (t < 0) {
            qx = a.x;
            qy = a.y;
        } else if (t > 1) {
            qx = b.x;
            qy = b.y;
        } else {
            qx = TruncToInt(a.x + bx * t);
            qy = TruncToInt(a.y + by * t);
        }
        const double d = std::sqrt((x - qx) * (x - qx) + (y - qy) * (y - qy));
        if (d < best) {
            best = d;
            along = static_cast<float>(before + t * mSteps[i].length);
        }
        before += mSteps[i].length;
    }
    distance = static_cast<float>(best);
}

int CChain::StepAt(float along) const
{
    float before = 0;
    for (size_t i = 0; i < mSteps.size(); ++i) {
        if (along >= before && along <= before + mSteps[i].length)
            return static_cast<int>(i);
        before += mSteps[i].length;
    }
    return -1;
}

void CChain::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    const double dx = x - mScene->fOffsetX - kStartX, dy = y - mScene->fOffsetY - kStartY;
    if (dx * dx + dy * dy < 900)
        bDragging = true;
}

void CChain::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || !bDragging || bSolved)
        return;
    const int px = TruncToInt(x - mScene->fOffsetX), py = TruncToInt(y - mScene->fOffsetY);
    float d, s;
    Nearest(px, py, d, s);
    // The second test keeps the key from hopping to another stretch of the channel: with fLast at
    // 0, a move to 87 along the path passes and one to 187 resets.
    if (d > 17 || std::fabs(s - fLast) > 100) {
        mHost.PlaySound("metal_click");
        ResetKey();
        return;
    }
    fLast = s;
    for (McfObject* half : {mTop, mBottom}) {
        if (!half)
            continue;
        half->fX = static_cast<float>(px);
        half->fY = static_cast<float>(py);
    }
    const int step = StepAt(s);
    fTarget = step >= 0 ? -mSteps[static_cast<size_t>(step)].angle : 0.0f;
    // True above about 3560, inside the last step of 60. bDragging stays set, so Update goes on
    // turning the key after it is solved.
    if (s / kTotal > 0.99f) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CChain::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    ResetKey();
}

void CChain::Update(float elapsed)
{
    if (!mFiring.Enter() || !bDragging)
        return;
    for (McfObject* half : {mTop, mBottom})
        if (half)
            half->fAngle += (fTarget - half->fAngle) * elapsed * 0.1f;
}

std::string CChain::GetInstructions() { return bSolved ? std::string() : mHost.GetString("CHAIN_INSTRUCTIONS"); }

CChainMove::CChainMove(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mFiring(host)
{
    mChain = FindPiece(scene, "CHAIN");
    if (mChain)
        mChain->fY = -70;
}

void CChainMove::Update(float elapsed)
{
    if (!mFiring.Enter() || !mChain)
        return;
    // A smaller fY is higher up. From 0 the way back to -70 takes 35 units of elapsed, and the
    // clamp catches the overshoot of a long frame.
    mChain->fY -= 2 * elapsed;
    if (mChain->fY < -70)
        mChain->fY = -70;
}

} // namespace Kite
