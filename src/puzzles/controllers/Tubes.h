#pragma once
#include "effects/EventListener.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "tubes": skip support for a screen scripted in its scene, while the flag
// VIRUS_FOUND is set and CORRECTSEQUENCE is not.
class CTubes : public CEventListener {
public:
    CTubes(McfFile* scene, PuzzleHost& host);

    bool CanSkip() override;
    std::string GetInstructions() override;

private:
    PuzzleHost& mHost;
};

} // namespace Kite
