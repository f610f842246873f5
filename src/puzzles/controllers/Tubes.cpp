/*
 * Offers a skip, and the instructions with it, from the moment VIRUS_FOUND is set until
 * CORRECTSEQUENCE is set too.
 */
#include "puzzles/controllers/Tubes.h"

#include "puzzles/PuzzleHost.h"

namespace Kite {

CTubes::CTubes(McfFile* scene, PuzzleHost& host) : CEventListener(1000, scene), mHost(host) {}

bool CTubes::CanSkip() { return mHost.IsFlagSet("VIRUS_FOUND") && !mHost.IsFlagSet("CORRECTSEQUENCE"); }

std::string CTubes::GetInstructions() { return CanSkip() ? mHost.GetString("TUBES") : std::string(); }

} // namespace Kite
