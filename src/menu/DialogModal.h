#pragma once
#include "scene/McfFile.h"

#include <cstdint>
#include <string>

class DrawContext;

namespace Kite {

// One open dialog: a scene of its own, shown over the menu and the running
// game. It fades in while it waits for its result; once a result is given
// (the script function "endmodal") it fades out and the result becomes
// final. Dialog scenes run at half the frame's time step.
class DialogModal : public McfFile {
public:
    // Builds the scene of that name without preloading its images.
    DialogModal(const std::string& name, bool modal, bool secondFlag);

    // Elapsed time in hundredths of a second: the fade moves by 0.02 per
    // hundredth, so a whole fade takes half a second.
    void Update(float elapsed);
    // Draws the scene at the fade's alpha, centred for the narrow screen.
    void Draw(DrawContext* dc);

    // True while it waits for its result: neither a result nor a pending
    // one. Only then does a click reach it.
    bool IsWaiting() const { return mResult == -1 && mPendingResult == -1; }

    int32_t mResult = -1;        // -1 while open, then the result it ended with
    int32_t mPendingResult = -1; // the result given, applied once faded out
    float fFade = 0;             // 0..1, the scene's alpha
    bool bModal = true;
    bool bSecondFlag = true;     // given at creation and kept; it has no effect
    std::string mDialogName;     // the name it was opened with, compared exactly
};

} // namespace Kite
