/*
 * Runs two combination locks worked by buttons. Each starts on random wheels; a press finds the
 * button by name, steps one wheel with wrap-around and fires the result of comparing the wheels
 * with the solution. Neither keeps a solved state, so later presses report again. The first shows
 * a button while it is pressed and the second hides it, and each MouseUp resets all the buttons.
 */
#include "puzzles/turning/SafePuzzles.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/StartupFonts.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cctype>

namespace Kite {

using namespace PuzzleKit;

namespace {

bool BeginsWithLetter(const std::string& name)
{
    // The cast is needed because isalpha is undefined for negative char values. An empty name
    // counts as having no letter.
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]));
}

// Text in black at the given alpha with the given font; the context's font
// and colour are put back afterwards.
class TextScope {
public:
    // The old font and colour are saved before the body changes them. The context must outlive
    // this object, whose destructor writes to it.
    TextScope(DrawContext* dc, ImageFont* font, int alpha) : mDc(dc), mFont(dc->GetFont()), mColor(dc->GetColor())
    {
        dc->SetFont(font);
        dc->SetColor(Color(0, 0, 0, alpha));
    }
    ~TextScope()
    {
        mDc->SetFont(mFont);
        mDc->SetColor(mColor);
    }

private:
    DrawContext* mDc;
    ImageFont* mFont;
    Color mColor;
};

} // namespace

CSafePuzzle::CSafePuzzle(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int& digit : mDigits)
        digit = Rand() % 10;
    for (const auto& object : scene->mObjects)
        if (!BeginsWithLetter(object->mName))
            object->bInvisible = true;
}

void CSafePuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || hit->mName.empty() || BeginsWithLetter(hit->mName))
        return;
    // Only the six wheels' buttons count: "1_up" to "6_down".
    const char first = hit->mName[0];
    if (first < '1' || first > '6')
        return;
    int& digit = mDigits[static_cast<size_t>(first - '1')];
    hit->bInvisible = false;
    // Any other ending steps down. Both ways wrap: 9 goes up to 0, and 0 goes down to 9.
    if (NameIs(std::string_view(hit->mName).substr(1), "_up"))
        digit = digit == 9 ? 0 : digit + 1;
    else
        digit = digit == 0 ? 9 : digit - 1;
    mHost.PlaySound("SAFE_BUTTON");
    mFiring.Fire(mDigits == kCombination ? "SOLVED" : "UNSOLVED");
}

void CSafePuzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Hiding all the buttons needs no record of the pressed one and works wherever the mouse is
    // released.
    for (const auto& object : mScene->mObjects)
        if (!BeginsWithLetter(object->mName))
            object->bInvisible = true;
}

void CSafePuzzle::Draw(DrawContext* dc)
{
    if (!dc || !gBigFont)
        return;
    TextScope text(dc, gBigFont, std::clamp(mScene->mAlpha, 0, 255));
    // Columns are 52 apart, so the third digit stands at 187 + 104 = 291 plus the scene's offset.
    for (int i = 0; i < 6; ++i)
        dc->WriteString(std::to_string(mDigits[static_cast<size_t>(i)]),
                        TruncToInt(mScene->fOffsetX + 187.0 + 52 * i), TruncToInt(mScene->fOffsetY + 195.0), 0,
                        -1);
}

CSafe1Puzzle::CSafe1Puzzle(McfFile* scene, PuzzleHost& host) : CEventListener(1002, scene), mHost(host), mFiring(host)
{
    for (int& letter : mLetters)
        letter = Rand() % 25 + 'A';
    mDoor = FindPiece(scene, "DOOR_CLOSED");
}

void CSafe1Puzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    int found[2] = {0, 0};
    if (!hit || !MatchIndexedName(hit->mName, "button_{}_{}", {{0, 5}, {0, 9}}, found))
        return;
    // Button numbers run against the array: 5 sets index 0 and 0 sets index 5, which is neither
    // compared nor drawn. The name match limits the number to 0 to 5, so the index stays in range.
    int& letter = mLetters[static_cast<size_t>(5 - found[0])];
    SetHidden(hit, true);
    if (found[1] == 1)
        letter = letter == 'Z' ? 'A' : letter + 1;
    else
        letter = letter == 'A' ? 'Z' : letter - 1;
    mHost.PlaySound("SAFE_BUTTON");
    bool match = true;
    // The size test keeps a word shorter than five letters from being read past its end; such a
    // word never matches.
    for (size_t i = 0; i < 5; ++i)
        match = match && i < mWord.size() && mLetters[i] == mWord[i];
    mFiring.Fire(match ? "SOLVED" : "UNSOLVED");
}

void CSafe1Puzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    for (const auto& object : mScene->mObjects)
        if (NameStartsWith(object.get(), "button"))
            SetHidden(object.get(), false);
}

void CSafe1Puzzle::Draw(DrawContext* dc)
{
    if (!dc || !gMedFont)
        return;
    // The letters fade with both scene and door, at half strength: 255 and 255 give 127. A
    // negative remainder is brought back into 0 to 255 below.
    int alpha = TruncToInt(mScene->mAlpha * static_cast<double>(AlphaOf(mDoor)) * 0.5 / 256) % 256;
    if (alpha < 0)
        alpha += 256;
    TextScope text(dc, gMedFont, alpha);
    for (int i = 0; i < 5; ++i)
        dc->WriteString(std::string(1, static_cast<char>(mLetters[static_cast<size_t>(i)])),
                        TruncToInt(kWheelX[static_cast<size_t>(i)] + static_cast<double>(mScene->fOffsetX)),
                        TruncToInt(mScene->fOffsetY + 212.0 + 5 * i), 0, -1);
}

} // namespace Kite
