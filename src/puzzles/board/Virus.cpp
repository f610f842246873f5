/*
 * Runs a field of bouncing viruses that the player pens in with bubbles. All bodies share one
 * vector: a press appends a growing bubble, and each update in play runs three passes that move,
 * bound and collide the bodies, erasing marked ones after each pass. When the last pass finds
 * every virus caught, Skip sets bSolved; later updates draw the bodies to the middle, fire SOLVED
 * and enlarge the one left. Mouse input and updates stop at once when mFiring.Enter() refuses.
 */
#include "puzzles/board/Virus.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/Timing.h"
#include "scene/CutScene.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {
constexpr float kLeft = 15, kRight = 620, kTop = 10, kFloor = 460;

// Each body counts with its scaled radius, so two fresh viruses (size 50, scale 0.8) touch at (40
// + 40) / 2 = 40 pixels.
float ContactDistance(const VirusBody& a, const VirusBody& b) { return (a.scale * a.size + b.scale * b.size) / 2; }
} // namespace

CVirus::CVirus(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    mVirusPicture = FindPiece(scene, "VIDEO_VIRUS_3");
    mBubblePicture = FindPiece(scene, "VIDEO_BACILA");
    mSelection = FindPiece(scene, "SELECTION");
    for (McfObject* object : {mVirusPicture, mBubblePicture, mSelection})
        SetHidden(object, true);
    Reset();
}

CVirus::~CVirus() = default;

int CVirus::VirusCount(int difficulty)
{
    // Widened before the addition so that a huge difficulty cannot overflow. 3 gives 8, -2 is
    // raised to 5 and 30 is lowered to 20.
    const long long n = static_cast<long long>(difficulty) + 5;
    return static_cast<int>(std::clamp<long long>(n, kMinViruses, kMaxViruses));
}

bool CVirus::Reset()
{
    mBodies.clear();
    const int difficulty = mHost.Difficulty();
    const int n = VirusCount(difficulty);
    if (n != static_cast<long long>(difficulty) + 5)
        LogSceneProblem(mScene, "difficulty " + std::to_string(difficulty) + " held to " + std::to_string(n) +
                                    " viruses");
    for (int i = 0; i < n; ++i) {
        VirusBody v;
        v.x = static_cast<float>(Rand() % 550 + 50);
        v.y = static_cast<float>(Rand() % 400 + 50);
        int d1 = 0, d2 = 0;
        // A direction of (0, 0) gives none: draw again.
        do {
            d1 = Rand() % 255 - 128;
            d2 = Rand() % 255 - 128;
        } while (d1 == 0 && d2 == 0);
        // Scales the drawn direction to 100 pixels a second whatever its length: (30, 40) has
        // length 50 and gives (60, 80).
        const float length = std::sqrt(static_cast<float>(d1 * d1 + d2 * d2));
        v.vx = 100.0f * d1 / length;
        v.vy = 100.0f * d2 / length;
        v.size = 50;
        v.scale = 0.8f;
        v.kind = VirusBody::kVirus;
        mBodies.push_back(v);
    }
    return true;
}

void CVirus::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || bSolved)
        return;
    mPointerX = x;
    mPointerY = y;
}

// Turns the growing bubble into a finished one that can fall; one under 25 across is only marked
// removed. Erasing is left to Compact, because Collide calls this while it still indexes mBodies.
void CVirus::Finish(VirusBody& bubble)
{
    mHost.PlaySound("ANTIDOT_FINISH");
    bubble.scale = 0.9f;
    bubble.kind = VirusBody::kBubble;
    if (bubble.size < 25)
        bubble.removed = true;
}

void CVirus::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    // A growing bubble can only be the last body: bubbles are appended here, never while one is
    // growing, and Compact keeps the order.
    if (!mBodies.empty() && mBodies.back().kind == VirusBody::kGrowing) {
        Finish(mBodies.back());
        Compact();
        return;
    }
    mPointerX = x;
    mPointerY = y;
    VirusBody bubble;
    bubble.x = x - mScene->fOffsetX;
    bubble.y = y - mScene->fOffsetY;
    bubble.size = 0;
    bubble.scale = 1;
    bubble.kind = VirusBody::kGrowing;
    mBodies.push_back(bubble);
    mHost.PlaySound("ANTIDOT");
}

void CVirus::Compact()
{
    mBodies.erase(std::remove_if(mBodies.begin(), mBodies.end(), [](const VirusBody& b) { return b.removed; }),
                  mBodies.end());
}

void CVirus::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (bSolved)
        UpdateSolved(elapsed);
    else
        UpdatePlay(elapsed);
}

// The first pass moves and collides; the other two take no step and only push apart what still
// overlaps. The counts restart in each pass, so a virus is not counted three times and one caught
// in the first pass counts as caught by the last.
void CVirus::UpdatePlay(float elapsed)
{
    fCollisionTimer -= Seconds(elapsed);
    int viruses = 0, caught = 0;
    for (int pass = 0; pass < 3; ++pass) {
        viruses = caught = 0;
        Pass(pass, elapsed, viruses, caught);
        Compact();
    }
    if (viruses == caught)
        Skip();
}

// Tests the planned step and reports for each axis whether it may be taken. The velocity gets a
// fixed sign instead of being negated, so a body still past a wall in the next pass keeps heading
// inwards. For size 50 the centre's limits are x 40 to 595 and y 35 to 435. Finished bubbles are
// not snapped back; they skip the step and lose their vertical speed at the floor.
void CVirus::Walls(VirusBody& m, float stepX, float stepY, bool& moveX, bool& moveY)
{
    const float d = m.size / 2;
    const bool snaps = m.kind != VirusBody::kBubble;
    moveX = moveY = true;
    if (m.x + stepX - d < kLeft) {
        m.vx = std::fabs(m.vx);
        moveX = false;
        if (snaps)
            m.x = kLeft + d;
    } else if (m.x + stepX + d > kRight) {
        m.vx = -std::fabs(m.vx);
        moveX = false;
        if (snaps)
            m.x = kRight - d;
    }
    if (m.y + stepY - d < kTop) {
        m.vy = std::fabs(m.vy);
        moveY = false;
        if (snaps)
            m.y = kTop + d;
    } else if (m.y + stepY + d > kFloor) {
        if (m.kind == VirusBody::kBubble)
            m.vy = 0;
        else
            m.vy = -std::fabs(m.vy);
        moveY = false;
        if (snaps)
            m.y = kFloor - d;
    }
}

// Nothing is appended or erased in here, so the indices and the reference m stay valid to the end
// of the pass.
void CVirus::Pass(int pass, float elapsed, int& viruses, int& caught)
{
    const float seconds = Seconds(elapsed);
    for (size_t mi = 0; mi < mBodies.size(); ++mi) {
        VirusBody& m = mBodies[mi];
        if (m.removed)
            continue;
        if (m.kind == VirusBody::kVirus) {
            ++viruses;
            if (m.caught)
                ++caught;
        }
        // A settled bubble gets no gravity, step or collisions of its own, but other bodies still
        // hit it in their turns.
        if (m.settled)
            continue;
        if (pass == 0 && m.kind == VirusBody::kBubble)
            m.vy += elapsed;
        const float stepX = pass == 0 ? m.vx * seconds : 0, stepY = pass == 0 ? m.vy * seconds : 0;
        bool moveX, moveY;
        Walls(m, stepX, stepY, moveX, moveY);
        if (pass == 0) {
            if (m.kind == VirusBody::kGrowing) {
                // The bubble follows the pointer even past a wall; while it grows, the two later
                // passes snap it back inside.
                m.x = mPointerX - mScene->fOffsetX;
                m.y = mPointerY - mScene->fOffsetY;
                m.size += 2 * elapsed;
                if (m.size > 450) {
                    m.scale = 0.9f;
                    m.kind = VirusBody::kBubble;
                    m.size = 450;
                }
            }
            const float beforeX = m.x, beforeY = m.y;
            if (moveX)
                m.x += m.vx * seconds;
            if (moveY)
                m.y += m.vy * seconds;
            if (m.kind == VirusBody::kVirus && !m.caught) {
                // Every half second the position is compared with the last sample. A free virus
                // covers 50 pixels in that time, so under 25 (625 squared) counts as staying. The
                // 21st such sample in a row, after about ten seconds, catches it for good; one
                // longer move restarts the count.
                m.timer -= seconds;
                if (m.timer <= 0) {
                    m.timer = 0.5f;
                    const float dx = m.x - m.sampleX, dy = m.y - m.sampleY;
                    if (dx * dx + dy * dy < 625) {
                        if (++m.stay > 20) {
                            m.caught = true;
                            m.vx *= 0.1f;
                            m.vy *= 0.1f;
                        }
                    } else {
                        m.stay = 0;
                    }
                    m.sampleX = m.x;
                    m.sampleY = m.y;
                }
            } else if (m.kind == VirusBody::kBubble) {
                // Measures only the bubble's own step, as Collide runs later. More than a second
                // of steps under 0.1 pixel on both axes settles it for good.
                if (std::fabs(m.x - beforeX) < 0.1f && std::fabs(m.y - beforeY) < 0.1f) {
                    m.timer += seconds;
                    if (m.timer > 1)
                        m.settled = true;
                } else {
                    m.timer = 0;
                }
            }
        }
        Collide(pass, mi);
    }
}

// Tests body mi against the others and moves or deflects mi alone; the other body reacts when its
// own turn comes.
void CVirus::Collide(int pass, size_t mi)
{
    for (size_t ii = 0; ii < mBodies.size(); ++ii) {
        VirusBody& m = mBodies[mi];
        if (m.removed)
            return;
        if (ii == mi)
            continue;
        VirusBody& i = mBodies[ii];
        if (i.removed)
            continue;
        const float q = ContactDistance(m, i);
        const float dx = i.x - m.x, dy = i.y - m.y;
        const float p = std::sqrt(dx * dx + dy * dy);
        if (!(p < q))
            continue;
        // Coincident centres part along x.
        const float nx = p > 0 ? dx / p : 1.0f, ny = p > 0 ? dy / p : 0.0f;
        const bool mGrowing = m.kind == VirusBody::kGrowing, iGrowing = i.kind == VirusBody::kGrowing;
        if ((mGrowing && i.kind == VirusBody::kVirus) || (iGrowing && m.kind == VirusBody::kVirus)) {
            (mGrowing ? m : i).removed = true;
            continue;
        }
        if ((mGrowing && i.kind == VirusBody::kBubble) || (iGrowing && m.kind == VirusBody::kBubble)) {
            Finish(mGrowing ? m : i);
            continue;
        }
        // Bubbles take no push from viruses; the virus bounces off in its own turn.
        if (m.kind == VirusBody::kBubble && i.kind == VirusBody::kVirus)
            continue;
        if (pass == 0) {
            // u is the speed towards the other body. Taking it off twice mirrors the motion, while
            // 1.5 between two bubbles gives back half: head-on, 100 becomes -100 or -50.
            const float u = m.vx * nx + m.vy * ny;
            const float g = m.kind == VirusBody::kBubble && i.kind == VirusBody::kBubble ? 1.5f : 2.0f;
            m.vx -= g * u * nx;
            m.vy -= g * u * ny;
            if (m.kind == VirusBody::kVirus && !m.caught && !(fCollisionTimer > 0)) {
                mHost.PlaySound("COLLISION");
                // Holds the sound back for two seconds for all viruses together; UpdatePlay counts
                // this down.
                fCollisionTimer = 2;
            }
        }
        m.x = i.x - q * nx;
        m.y = i.y - q * ny;
    }
}

// Also called by UpdatePlay when the player wins. SOLVED does not fire here but in UpdateSolved,
// once the bodies have gathered.
bool CVirus::Skip()
{
    mHost.PlaySound("virus");
    bSolved = true;
    mBodies.erase(std::remove_if(mBodies.begin(), mBodies.end(),
                                 [](const VirusBody& b) { return b.kind == VirusBody::kBubble; }),
                  mBodies.end());
    return false;
}

void CVirus::UpdateSolved(float elapsed)
{
    if (mBodies.size() >= 2) {
        bool together = true;
        for (VirusBody& b : mBodies) {
            // Covers 2% of the remaining distance per unit of elapsed, so the approach slows down:
            // at x = 420 and elapsed 1 the step is -2.
            b.x += (320 - b.x) * 0.02f * elapsed;
            b.y += (240 - b.y) * 0.02f * elapsed;
            if (std::abs(TruncToInt(320 - b.x)) >= 2 || std::abs(TruncToInt(240 - b.y)) >= 2)
                together = false;
        }
        if (together) {
            // Cutting to one body first keeps this branch from running again, so SOLVED fires
            // once.
            mBodies.resize(1);
            mFiring.Fire("SOLVED");
        }
        return;
    }
    if (mBodies.size() == 1) {
        VirusBody& last = mBodies.front();
        if (last.size < 480) {
            last.size = std::min(480.0f, last.size + 2 * elapsed);
        } else {
            last.timer += Seconds(elapsed);
        }
    }
}

void CVirus::Draw(DrawContext* dc)
{
    const bool several = mBodies.size() > 1;
    // Called twice below, so that the viruses are drawn over all the bubbles.
    auto drawKind = [&](bool viruses) {
        for (const VirusBody& b : mBodies) {
            if ((b.kind == VirusBody::kVirus) != viruses)
                continue;
            McfObject* picture = b.kind == VirusBody::kVirus   ? mVirusPicture
                                 : b.kind == VirusBody::kBubble ? mBubblePicture
                                                                : mSelection;
            if (!picture)
                continue;
            picture->fX = b.x;
            picture->fY = b.y;
            picture->fScaleX = b.size * 100 / 480;
            if (b.kind == VirusBody::kVirus) {
                const bool green = b.caught && !bSolved;
                picture->mRed = green ? 0 : 255;
                picture->mGreen = green ? 255 : 0;
                picture->mBlue = 0;
            }
            // Only the last body left shows its video playing.
            // (the kind is lifted too, else the draw would open a new one).
            OwnedPtr<CutScene> video;
            const int videoKind = picture->mVideoKind;
            if (several) {
                video = std::move(picture->mVideo);
                picture->mVideoKind = 0;
            }
            DrawPiece(dc, picture);
            if (several) {
                picture->mVideo = std::move(video);
                picture->mVideoKind = videoKind;
            }
        }
    };
    drawKind(false);
    drawKind(true);
}

std::string CVirus::GetInstructions() { return bSolved ? std::string() : mHost.GetString("VIRUS_INSTRUCTIONS"); }

} // namespace Kite
