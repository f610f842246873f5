#pragma once

namespace Kite::PuzzleKit {

// The CanSkip and Skip bodies several puzzles share. A Skip that answers
// false leaves firing SOLVED and SKIP to the screen manager; it only puts
// the puzzle into its solved state.

// CanSkip: true while the puzzle is not solved.
inline bool CanSkipWhileUnsolved(bool solved) { return !solved; }
// Skip: sets the solved flag, changes nothing else, answers false.
inline bool SkipBySolving(bool& solved)
{
    solved = true;
    return false;
}

} // namespace Kite::PuzzleKit
