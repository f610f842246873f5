/*
 * Runs three code locks that keep a pressed key in the scene's own flags between press and
 * release. CBomb shows the held key by making it visible and reads it on release; CKeypadlock
 * hides the pressed buttons and judges the hidden ones on release. CComputer takes its digits on
 * the press, and the release just resets the key pictures. The locks are linked: the computer's
 * screen, revealed once it is solved, carries the bomb's code among random digits. Timers advanced
 * in Update drive the flashing that Draw shows.
 */
#include "puzzles/locks/Keypads.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <cstdio>

namespace Kite {

using namespace PuzzleKit;

namespace {

// The digit a name begins with, or -1.
int LeadingDigit(const McfObject* object)
{
    if (!object || object->mName.empty())
        return -1;
    // Only the first character counts, so "3" and "3_key" are both the digit 3, while "digit_3" is
    // none.
    const char c = object->mName[0];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Makes things blink: Odd(t * 4) with t in seconds changes four times a second, so it is off and
// on for a quarter second each.
bool Odd(float value) { return (TruncToInt(value) & 1) != 0; }

} // namespace

// ---------------------------------------------------------------- CBomb

CBomb::CBomb(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    // Visible means "held down" in this scene, so nothing may start visible, or MouseUp would take
    // it for a key.
    for (auto& object : scene->mObjects)
        object->bInvisible = true;
    mCodeAnchor = FindPiece(scene, "code");
    mTimer = FindPiece(scene, "timer");
    mUnder = FindPiece(scene, "sm_digit_under");
    mDivider = FindPiece(scene, "digit_divider");
    mWellDone = FindPiece(scene, "WELLDONE");
    mHaHa = FindPiece(scene, "HAHAHAHA");
    mNewspaper = FindPiece(scene, "NEWSPAPER");
    for (int d = 0; d < 10; ++d) {
        mSmallDigits[static_cast<size_t>(d)] = FindPiece(scene, IndexedName("sm_digit_", d));
        mDigits[static_cast<size_t>(d)] = FindPiece(scene, IndexedName("digit_", d));
    }
}

// Both keys just empty the code; no key is needed to confirm it, since MouseUp checks it at the
// eighth digit.
bool CBomb::IsClearKey(const McfObject* object) { return NameIs(object, "enter") || NameIs(object, "reset"); }

int CBomb::DigitKey(const McfObject* object) { return LeadingDigit(object); }

void CBomb::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || (DigitKey(hit) < 0 && !IsClearKey(hit)))
        return;
    // The message is a hint and does not stop the press: the digit is still entered.
    if (!mHost.IsFlagSet("BOMB_PASS"))
        mHost.ShowMessage("BOMBCODE");
    hit->bInvisible = false;
    mHost.PlaySound("BTN_PUSH");
}

void CBomb::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* held = nullptr;
    // Finds the key by its visible flag and not by the pointer, so a key counts even when released
    // elsewhere. The first visible object in scene order wins.
    for (auto& object : mScene->mObjects)
        if (!object->bInvisible && !object->bHidden) {
            held = object.get();
            break;
        }
    if (held && IsClearKey(held)) {
        Clear();
    } else if (const int digit = DigitKey(held); digit >= 0 && mCode[0] < 0) {
        // Digits enter at the right and push the others left; a negative entry is an empty place.
        // After 3 and 7 the last two places hold 3 and 7. The first place fills with the eighth
        // digit, so testing mCode[0] tells whether the code is complete.
        for (size_t i = 0; i + 1 < mCode.size(); ++i)
            mCode[i] = mCode[i + 1];
        mCode[7] = digit;
    }
    // Lets the key up before the code is judged, so that it is up also when the code is still
    // incomplete and the method returns early.
    for (auto& object : mScene->mObjects)
        object->bInvisible = true;
    if (mCode[0] < 0)
        return;
    // Without BOMB_PASS even the right code is refused and cleared.
    if (mHost.IsFlagSet("BOMB_PASS") && mCode == kCode) {
        for (auto& object : mScene->mObjects)
            SetHidden(object.get(), true);
        bSolved = true;
        mFiring.Fire("SOLVED");
        mHost.PlaySound("computer_ok");
    } else {
        mHost.PlaySound("computer_wrong");
        Clear();
    }
}

void CBomb::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (!bSolved) {
        fCountdown -= Seconds(elapsed);
    } else {
        fSinceSolved += Seconds(elapsed);
        // Five seconds after solving, the clock races: 5 per hundredth is 500 times real time, so
        // a full hour passes in 7.2 seconds.
        if (fSinceSolved >= 5) {
            const int before = TruncToInt(fCountdown / 200);
            fCountdown -= 5 * elapsed;
            // Beeps whenever the countdown crosses a multiple of 200, about every 0.4 seconds at
            // this speed.
            if (TruncToInt(fCountdown / 200) != before)
                mHost.PlaySound("computer_beep");
        }
    }
    // The countdown starts again at an hour, before and after solving; running out has no other
    // effect here.
    if (fCountdown <= 0)
        fCountdown = 3600;
}

std::string CBomb::ShownCountdown() const
{
    // For the first five seconds after solving the whole clock flashes, gone in the second half of
    // each second. Draw takes the empty string as nothing to show.
    if (bSolved && fSinceSolved < 5 && Odd(fSinceSolved * 2))
        return std::string();
    const int whole = TruncToInt(fCountdown);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    std::string shown = text;
    // Blanks the colon every other half second. At 125.7 the doubled value is 251, and 251 % 60 =
    // 11 is odd, so the text is "02 05".
    if (Odd(static_cast<float>(TruncToInt(fCountdown * 2) % 60)))
        for (char& c : shown)
            if (c == ':')
                c = ' ';
    return shown;
}

void CBomb::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    if (!bSolved) {
        if (mCodeAnchor) {
            for (int i = 0; i < 8; ++i) {
                // Eight places 11 apart, from 40 left of the anchor to 37 right of it.
                const float x = mCodeAnchor->fX - 40 + 11.0f * static_cast<float>(i);
                const int digit = mCode[static_cast<size_t>(i)];
                if (digit < 0)
                    DrawPieceAt(dc, mUnder, x, mCodeAnchor->fY + 10);
                else
                    DrawPieceAt(dc, mSmallDigits[static_cast<size_t>(digit)], x, mCodeAnchor->fY);
            }
        }
    } else if (Odd(fSinceSolved * 4)) {
        // The first two seconds flash one picture, the time after that the other.
        DrawPiece(dc, fSinceSolved < 2 ? mWellDone : mHaHa);
    }
    const std::string shown = ShownCountdown();
    if (mTimer && !shown.empty()) {
        float x = static_cast<float>(TruncToInt(mTimer->fX - 48));
        for (size_t i = 0; i < shown.size(); ++i) {
            const char c = shown[i];
            if (c == ':')
                DrawPieceAt(dc, mDivider, x, mTimer->fY);
            else if (c >= '0' && c <= '9')
                DrawPieceAt(dc, mDigits[static_cast<size_t>(c - '0')], x, mTimer->fY);
            // The step differs after the second digit: the five characters stand at 0, 20, 40, 66
            // and 92 from the start. A blanked colon draws nothing but still takes its step, so
            // the digits do not shift.
            x += i < 2 ? 20 : 26;
        }
    }
    // Comes last, so it lies over the code and the clock.
    DrawPiece(dc, mNewspaper);
}

// ------------------------------------------------------------- CComputer

CComputer::CComputer(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int d = 0; d < 10; ++d) {
        mDigitSprites[static_cast<size_t>(d)] = FindPiece(scene, IndexedName("D", d));
        SetHidden(mDigitSprites[static_cast<size_t>(d)], true);
    }
    for (int n = 1; n <= 3; ++n) {
        mFrames[static_cast<size_t>(n - 1)] = FindPiece(scene, IndexedName("N", n));
        SetHidden(mFrames[static_cast<size_t>(n - 1)], true);
    }
    // The order fixes the meaning of KeyIndex: 0 to 9 are the digits themselves, 10 is "R" and 11
    // is "E". MouseDown compares with these numbers.
    static constexpr const char* kKeyNames[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "R", "E"};
    for (size_t k = 0; k < mKeys.size(); ++k) {
        mKeys[k] = FindPiece(scene, kKeyNames[k]);
        if (mKeys[k])
            mKeys[k]->bInvisible = true;
    }
    mCursor = FindPiece(scene, "CURSOR");
    mTargetPattern = FindPiece(scene, "TARGET_PATTERN");
    mGranted = FindPiece(scene, "AG");
    mDenied = FindPiece(scene, "AD");
    mBadge = FindPiece(scene, "BADGE");
    mNoPanel = FindPiece(scene, "NO_PANEL");
    mOff = FindPiece(scene, "OFF");
    for (McfObject* object : {mCursor, mGranted, mDenied, mBadge, mNoPanel})
        SetHidden(object, true);
    for (int& digit : mScreen)
        digit = Rand() % 10;
    // Must follow the random fill, which would otherwise overwrite the code. The digits come from
    // CBomb::kCode, so a change there shows up here too.
    for (size_t i = 0; i < kCodeCells.size(); ++i)
        mScreen[static_cast<size_t>(kCodeCells[i])] = CBomb::kCode[i];
}

// A scene without "OFF" has its computer always on.
bool CComputer::Off() const { return mOff && !mOff->bHidden; }

int CComputer::KeyIndex(const McfObject* hit) const
{
    for (size_t k = 0; k < mKeys.size(); ++k)
        if (hit && mKeys[k] == hit)
            return static_cast<int>(k);
    return -1;
}

// fReveal counts hundredths, so about one more digit appears per hundredth of a second, the first
// at once: 12.4 shows 13, up to the size of the screen.
int CComputer::RevealedDigits() const
{
    if (!bSolved)
        return 0;
    const int shown = TruncToInt(fReveal) + 1;
    return shown < kRows * kColumns ? shown : kRows * kColumns;
}

void CComputer::Refuse()
{
    mHost.PlaySound("computer_wrong");
    // The digits stay in mEntered; the count alone tells how many are valid.
    mCount = 0;
    fError = 2;
}

void CComputer::MouseDown(int x, int y, int /*button*/)
{
    // While the success message runs the keys are dead, so a press cannot spoil an accepted code.
    if (!mFiring.Enter() || Off() || bSolved || fSuccess > 0)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    const int key = KeyIndex(hit);
    if (key < 0)
        return;
    mHost.PlaySound("computer_beep");
    hit->bInvisible = false;
    if (key == 10) {
        Refuse();
    } else if (key == 11) {
        // The count is tested as well because mEntered can still hold digits from an earlier try.
        if (mCount == 4 && mEntered == kCode) {
            mHost.PlaySound("computer_ok");
            fSuccess = 2;
        } else {
            Refuse();
        }
    } else if (mCount < 4) {
        mEntered[static_cast<size_t>(mCount++)] = key;
    } else {
        // A fifth digit counts as a wrong entry and throws away the four before it.
        Refuse();
    }
}

void CComputer::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Runs also when the computer is off or solved, so a key held at that moment does not stay
    // lit.
    for (McfObject* key : mKeys)
        if (key)
            key->bInvisible = true;
}

void CComputer::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    const float seconds = Seconds(elapsed);
    fClock += seconds;
    if (Off())
        return;
    if (bSolved) {
        fReveal += elapsed;
        return;
    }
    // Runs on below 0; only a positive value makes the refusal flash.
    fError -= seconds;
    if (fSuccess > 0) {
        fSuccess -= seconds;
        // The puzzle is solved when the two seconds of the success message are over, not on the
        // press of "E".
        if (fSuccess <= 0)
            mFiring.FireOnce(bSolved);
    }
}

void CComputer::Draw(DrawContext* dc)
{
    if (!dc || Off())
        return;
    if (!bSolved || fSuccess > 0) {
        DrawPiece(dc, mBadge);
        if (fError > 0 && Odd(fError * 4))
            DrawPiece(dc, mDenied);
        if (fSuccess > 0 && Odd(fSuccess * 4))
            DrawPiece(dc, mGranted);
        if (mBadge) {
            const int w = mScene->GetObjectWidth(mBadge->mIndex);
            // Digits start 15 to the right of fX plus half the badge's width and stand 14 apart;
            // the cursor blinks where the next one would go.
            float x = static_cast<float>(TruncToInt(static_cast<float>(w / 2) + mBadge->fX + 15));
            const float y = static_cast<float>(TruncToInt(mBadge->fY));
            for (int i = 0; i < mCount; ++i) {
                DrawPieceAt(dc, mDigitSprites[static_cast<size_t>(mEntered[static_cast<size_t>(i)])], x, y);
                x += 14;
            }
            if (Odd(fClock * 4))
                DrawPieceAt(dc, mCursor, x, y + 10);
        }
    } else {
        DrawPiece(dc, mNoPanel);
        const int shown = RevealedDigits();
        for (int cell = 0; cell < shown; ++cell) {
            // Cells run row by row, 17 apart across and 27 down: the first cell of the second row
            // is at (70, 97).
            const int r = cell / kColumns, c = cell % kColumns;
            DrawPieceAt(dc, mDigitSprites[static_cast<size_t>(mScreen[static_cast<size_t>(cell)])],
                        70.0f + 17.0f * static_cast<float>(c), 70.0f + 27.0f * static_cast<float>(r));
        }
    }
    // Steps through the three frames ten times a second, also after solving.
    DrawPiece(dc, mFrames[static_cast<size_t>(TruncToInt(fClock * 10) % 3)]);
    if (mTargetPattern && !mTargetPattern->bInvisible) {
        // Hides the scene object and draws it here instead, over the frame; its invisible flag
        // switches it off.
        SetHidden(mTargetPattern, true);
        DrawPiece(dc, mTargetPattern);
    }
}

// ----------------------------------------------------------- CKeypadlock

CKeypadlock::CKeypadlock(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int n = 1; n <= 5; ++n)
        mButtons[static_cast<size_t>(n - 1)] = FindPiece(scene, IndexedName("button_", n));
    mChest = FindPiece(scene, "Static_Chest_Closed");
}

bool CKeypadlock::ChestClosed() const { return !IsHidden(mChest); }

bool CKeypadlock::Opens(int key)
{
    for (int k : kKeys)
        if (k == key)
            return true;
    return false;
}

void CKeypadlock::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || !ChestClosed())
        return;
    // The press targets have names that begin with a digit; the button_ pieces are the pictures
    // that get hidden.
    const int digit = LeadingDigit(ObjectAt(mScene, x, y));
    if (digit < 1 || digit > 5)
        return;
    HideObject(mButtons[static_cast<size_t>(digit - 1)], false);
    mHost.PlaySound("BTN_PUSH");
}

void CKeypadlock::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || !ChestClosed())
        return;
    // Which buttons are in is read from the scene's hidden flags, so keys pressed earlier count
    // again at each release.
    std::array<bool, 5> pressed{};
    for (auto& object : mScene->mObjects) {
        if (!object->bHidden)
            continue;
        int key = 0;
        if (MatchIndexedName(object->mName, "button_{}", {{1, 5}}, &key))
            pressed[static_cast<size_t>(key - 1)] = true;
        else if (NameStartsWith(object.get(), "button_"))
            LogSceneProblem(mScene, "\"" + object->mName + "\" is no key of the pad");
    }
    const bool clue = mHost.IsFlagSet(kClueFlag);
    int counted = 0;
    for (int key = 1; key <= 5; ++key) {
        if (!pressed[static_cast<size_t>(key - 1)])
            continue;
        // A right key stays in, whatever the order of presses. A wrong key, or any key without the
        // clue flag, brings the five buttons back out and ends the check.
        if (Opens(key) && clue) {
            ++counted;
            continue;
        }
        if (!clue)
            mHost.ShowMessage("OLDCHEST");
        mHost.PlaySound("BTN_POP");
        for (McfObject* button : mButtons)
            ShowObject(button, false);
        return;
    }
    // Opens only when as many right keys are in as kKeys has; with fewer the buttons stay in and
    // wait for the next press.
    if (counted == static_cast<int>(kKeys.size())) {
        for (auto& object : mScene->mObjects)
            if (object->bInvisible)
                HideObject(object.get(), false);
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CKeypadlock::DrawOverlay(DrawContext* dc)
{
    if (!bSolved && mHost.IsFlagSet(kClueFlag) && ChestClosed())
        mClue.Draw(dc, mScene, mHost);
}

} // namespace Kite
