/*
 * Plays part of a melody and has the player repeat it, with one more note each round, until a
 * final performance of the whole tune solves the puzzle. StartDemo sets up a playback, Update
 * advances it and sounds the notes through PlayNote, and MouseDown checks the player's keys once
 * bDemo is off. While "Wind_Rose" is hidden, clicks and timers stand still.
 */
#include "puzzles/exchange/Piano.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

CPiano::CPiano(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int k = 1; k <= kKeys; ++k) {
        McfObject* key = FindPiece(scene, IndexedName("", k));
        mKeys[static_cast<size_t>(k - 1)] = key;
        if (key)
            key->bInvisible = false;
    }
    mWindRose = FindPiece(scene, "Wind_Rose");
}

// Letters map to keys from 1, so 'c' is key 3. An index outside the melody gives 0, which is no
// key.
int CPiano::KeyOfNote(int i)
{
    return i >= 0 && i < kMelodyLength ? kMelody[i] - 'a' + 1 : 0;
}

bool CPiano::Active() const { return !IsHidden(mWindRose); }

void CPiano::ShowKeys()
{
    for (McfObject* key : mKeys)
        if (key)
            key->bInvisible = false;
}

// Notes 0 to length are played, so length 4 means five notes. Starting at -1 leaves a pause of two
// beats before the first note at 1.
void CPiano::StartDemo(int length)
{
    mProgress = 0;
    bDemo = true;
    fDemo = -1;
    mLength = length;
}

void CPiano::PlayNote(int note)
{
    const int key = KeyOfNote(note);
    mHost.PlaySound(IndexedName("piano_", key));
    if (McfObject* object = key >= 1 ? mKeys[static_cast<size_t>(key - 1)] : nullptr)
        object->bInvisible = true;
    fKeyLight = 0.2f;
}

void CPiano::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !Active() || bSolved || bDemo)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    int key = 0;
    for (int k = 1; k <= kKeys; ++k)
        if (hit && hit == mKeys[static_cast<size_t>(k - 1)])
            key = k;
    if (key == 0)
        return;
    mHost.PlaySound(IndexedName("piano_", key));
    hit->bInvisible = true;
    // A wrong key only starts the delay; Update then reports it and goes back to length 4.
    if (key != KeyOfNote(mProgress)) {
        fWrong = 1;
        return;
    }
    ++mProgress;
    // The player has repeated all mLength + 1 notes. Length 7 is the last round before the final
    // performance.
    if (mProgress > mLength)
        StartDemo(mLength >= 7 ? kFinalPlay : mLength + 1);
}

void CPiano::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || !Active())
        return;
    ShowKeys();
}

void CPiano::Update(float elapsed)
{
    if (!mFiring.Enter() || !Active())
        return;
    // Halving elapsed slows the wrong-key delay, the key light and the playback alike.
    const float h = elapsed * 0.5f;
    if (fWrong > 0) {
        fWrong -= Seconds(h);
        if (fWrong <= 0) {
            mHost.ShowMessage("WRONG");
            mHost.PlaySound("piano_wrong");
            StartDemo(4);
        }
    }
    // Runs before the playback step, so a note begun in this update keeps its key marked.
    if (fKeyLight > 0) {
        fKeyLight -= Seconds(h);
        if (fKeyLight <= 0)
            ShowKeys();
    }
    if (!bDemo)
        return;
    const bool finalPlay = mLength == kFinalPlay;
    // Rounds down because truncation would turn -0.5 into 0.
    const int before = TruncToInt(std::floor(fDemo));
    fDemo += h * (finalPlay ? 0.025f : 0.015f);
    const int now = TruncToInt(std::floor(fDemo));
    // Every whole number reached plays its note (one per update in play;
    // a long update plays those it passed, in order).
    for (int n = std::max(before + 1, 1); n <= now && bDemo; ++n) {
        const int note = n - 1;
        // The end comes one beat after the last note.
        if (finalPlay && note >= kMelodyLength) {
            bDemo = false;
            bSolved = true;
            mFiring.Fire("SOLVED");
            break;
        }
        PlayNote(note);
        if (!finalPlay && note >= mLength)
            bDemo = false;
    }
}

bool CPiano::CanSkip() { return !bSolved && Active(); }

bool CPiano::Skip()
{
    // The whole melody still plays, and Update fires SOLVED at its end. Setting bSolved now
    // already blocks keys and a second skip.
    StartDemo(kFinalPlay);
    bSolved = true;
    return true;
}

std::string CPiano::GetInstructions()
{
    return bSolved || !Active() ? std::string() : mHost.GetString("PIANO_PUZZLE");
}

} // namespace Kite
