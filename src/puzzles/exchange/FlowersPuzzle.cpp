/*
 * Runs a three-stage matching game in which the player picks two pots whose numbers share the same
 * digits. NewRound builds the pots, MouseDown keeps a selection and detects a match, and Update
 * either starts the next stage or fires SOLVED. All of them share fClock, which counts up while
 * the player searches and down from 1 after a match, so Draw can derive growth, blinking and
 * shrinking from that one value. The scene's flower and pot objects serve as stamps that DrawPot
 * places anew for each pot.
 */
#include "puzzles/exchange/FlowersPuzzle.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "base/Types.h"
#include "graphics/DrawContext.h"
#include "graphics/StartupFonts.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr int kStages = 3;
constexpr int kHitRadiusSquared = 40 * 40;

// Digits run from 0 to one below the base. Stage 1 therefore has only 35 different digit sets for
// 20 pots, while base 8 gives 120.
int DigitBase(int stage) { return stage <= 1 ? 5 : stage == 2 ? 6 : 8; }

// Short numbers count as padded with zeros: 7 becomes 0, 0, 7, so 7, 70 and 700 all match.
std::array<int, 3> SortedDigits(int n)
{
    std::array<int, 3> d{n / 100 % 10, n / 10 % 10, n % 10};
    std::sort(d.begin(), d.end());
    return d;
}

} // namespace

CFlowersPuzzle::CFlowersPuzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1008, scene), mHost(host), mFiring(host)
{
    // The objects are hidden because DrawPot draws them itself, once for each place where a digit
    // occurs.
    for (int d = 0; d < 10; ++d) {
        mFlowers[static_cast<size_t>(d)] = FindPiece(scene, IndexedName("FLOWER_", d + 1));
        SetHidden(mFlowers[static_cast<size_t>(d)], true);
    }
    mPot = FindPiece(scene, "POT");
    SetHidden(mPot, true);
    // mStage is still 0 here, so this call opens stage 1.
    NewRound();
}

CFlowersPuzzle::~CFlowersPuzzle() = default;

bool CFlowersPuzzle::SameDigits(int a, int b) { return a == b || SortedDigits(a) == SortedDigits(b); }

void CFlowersPuzzle::NewRound()
{
    ++mStage;
    fClock = 0;
    bMatched = false;
    mSelected = -1;
    mPots.clear();
    const int base = DigitBase(mStage);
    for (int i = 0; i < kPots; ++i) {
        Pot pot;
        pot.angle = Rand() % 40 - 20;
        // Gives 3, 6 or 9 attempts at a number that matches no earlier pot. The last attempt is
        // kept even if it does match, so the loop always ends and chance pairs can occur.
        const int tries = mStage * 3;
        for (int t = 0; t < tries; ++t) {
            const int units = Rand() % base;
            const int tens = Rand() % base;
            const int hundreds = Rand() % base;
            pot.number = units + 10 * tens + 100 * hundreds;
            const bool unique = std::none_of(mPots.begin(), mPots.end(),
                                             [&](const Pot& other) { return SameDigits(other.number, pot.number); });
            if (unique)
                break;
        }
        mPots.push_back(pot);
    }
    // Makes 4, 3 or 2 deliberate pairs by stage. A later copy may overwrite a pot of an earlier
    // pair, but the last copy always leaves at least one pair to find. Only the number is copied,
    // so the two pots usually keep different angles.
    for (int p = 0; p < 5 - mStage; ++p) {
        int a = 0, b = 0;
        do {
            a = Rand() % kPots;
            b = Rand() % kPots;
        } while (a == b);
        mPots[static_cast<size_t>(a)].number = mPots[static_cast<size_t>(b)].number;
    }
}

void CFlowersPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bMatched)
        return;
    const int px = SceneX(mScene, x), py = SceneY(mScene, y);
    int hit = -1;
    for (int i = 0; i < kPots && hit < 0; ++i) {
        const long long dx = static_cast<long long>(PotX(i)) - px, dy = static_cast<long long>(PotY(i)) - py;
        // The selected pot is passed over, so a second click on it does nothing and it can't match
        // itself. A distance of exactly 40 is a miss. Pots are at least 140 apart, so their
        // circles never overlap.
        if (i != mSelected && dx * dx + dy * dy < kHitRadiusSquared)
            hit = i;
    }
    if (hit < 0)
        return;
    mHost.PlaySound("FLOWER");
    if (mSelected >= 0 &&
        SameDigits(mPots[static_cast<size_t>(mSelected)].number, mPots[static_cast<size_t>(hit)].number)) {
        mMatchedPot = hit;
        bMatched = true;
        // From here the clock runs down from 1, and bMatched blocks clicks until NewRound clears
        // it.
        fClock = 1;
        return;
    }
    // After a mismatch the new pot replaces the old selection.
    mSelected = hit;
    // Moving on to the next whole number starts the blink in its dim half: 3.4 becomes 4, and 4 *
    // 2 is even. It also brings the clock to at least 1, so pots that are still growing jump to
    // full size.
    fClock = static_cast<float>(TruncToInt(fClock + 1));
}

void CFlowersPuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (!bMatched) {
        fClock += Seconds(elapsed);
        return;
    }
    fClock -= Seconds(elapsed);
    if (fClock > 0)
        return;
    if (mStage >= kStages)
        mFiring.Fire("SOLVED");
    else
        NewRound();
}

// Only the first "%d" is replaced, and a text without one comes back unchanged.
std::string CFlowersPuzzle::RoundTitle(const std::string& text, int stage)
{
    std::string title = text;
    const size_t at = title.find("%d");
    if (at != std::string::npos)
        title.replace(at, 2, std::to_string(stage));
    return title;
}

void CFlowersPuzzle::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    const std::string text = mHost.GetString("ROUND");
    const std::string title = RoundTitle(text, mStage);
    const size_t first = text.find("%d");
    const std::string rest = first == std::string::npos ? text : text.substr(first + 2);
    // Looks behind the first "%d" for another percent sign followed by a letter. A sign before a
    // space, as in "100% done", is not reported.
    for (size_t i = rest.find('%'); i != std::string::npos; i = rest.find('%', i + 1))
        if (i + 1 < rest.size() && std::isalpha(static_cast<unsigned char>(rest[i + 1]))) {
            LogFileProblem("ROUND", "the text \"" + text + "\" holds a format other than one %d; shown as written");
            break;
        }
    if (gSmallFont && dc->SetFont(gSmallFont)) {
        dc->SetColor(Color(0, 0, 0, 150));
        dc->DrawString(title, 513, 16);
        dc->SetColor(Color(255, 255, 255, 255));
        dc->DrawString(title, 512, 15);
    }
    for (int i = 0; i < static_cast<int>(mPots.size()); ++i) {
        float size = 100;
        int brightness = 255;
        if (i == mSelected && !bMatched) {
            // Changes every half unit of the clock: 4.0 gives 8 and dim, 4.5 gives 9 and bright.
            brightness = TruncToInt(fClock * 2) % 2 != 0 ? 255 : 155;
        } else if (bMatched) {
            // A shrinking pair stops at nothing: after the last stage the
            // clock keeps falling below 0.
            if (i == mSelected || i == mMatchedPot)
                size = std::max(fClock * 100, 0.0f);
        } else {
            // New pots grow from nothing to full size while the clock goes from 0 to 1.
            size = std::min(fClock * 100, 100.0f);
        }
        DrawPot(dc, PotX(i), PotY(i), mPots[static_cast<size_t>(i)], size, brightness);
    }
}

void CFlowersPuzzle::DrawPot(DrawContext* dc, int x, int y, const Pot& pot, float size, int brightness)
{
    DrawPieceAt(dc, mPot, static_cast<float>(x - 20), static_cast<float>(y + 20));
    const std::array<int, 3> digits{pot.number / 100 % 10, pot.number / 10 % 10, pot.number % 10};
    for (int k = 0; k < 3; ++k) {
        McfObject* flower = mFlowers[static_cast<size_t>(digits[static_cast<size_t>(k)])];
        if (!flower)
            continue;
        // The pot's angle widens the step between flowers instead of turning the whole group. The
        // first flower stays at 0 degrees; with angle -20 the others stand at 100 and 200.
        const double theta = k * (pot.angle + 120) * std::numbers::pi / 180.0;
        // The radius shrinks with the size, so at size 50 the flowers stand 15 from the centre
        // instead of 30.
        flower->fX = static_cast<float>(x + TruncToInt(30 * std::sin(theta) * size / 100));
        flower->fY = static_cast<float>(y + TruncToInt(30 * std::cos(theta) * size / 100));
        flower->fScaleX = size;
        flower->mRed = flower->mGreen = flower->mBlue = brightness;
        flower->fAngle = 0.01f;
        DrawPieceWith(dc, flower, mScene->mAtlas.get(), mScene);
    }
}

bool CFlowersPuzzle::CanSkip() { return true; }

std::string CFlowersPuzzle::GetInstructions() { return mHost.GetString("FLOWERS_PUZZLE_INSTRUCTIONS"); }

} // namespace Kite
