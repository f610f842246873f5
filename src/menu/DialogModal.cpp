/*
 * Runs a dialog's fade and hands its pending result over once the fade has reached zero.
 */
#include "menu/DialogModal.h"

#include "base/ScreenSizes.h"
#include "game/AppServices.h"

namespace Kite {

DialogModal::DialogModal(const std::string& name, bool modal, bool secondFlag)
    : McfFile(name, false), bModal(modal), bSecondFlag(secondFlag), mDialogName(name)
{
}

void DialogModal::Update(float elapsed)
{
    const float half = elapsed * 0.5f;
    const float change = half * 0.04f;
    // A pending -1 means no result yet. The final result is set only at zero fade, which is what
    // ends ShowDialog's wait loop.
    if (mPendingResult == -1) {
        fFade += change;
        if (fFade > 1)
            fFade = 1;
    } else {
        fFade -= change;
        if (fFade <= 0) {
            mResult = mPendingResult;
            fFade = 0;
        }
    }
    McfFile::Update(half);
}

void DialogModal::Draw(DrawContext* dc)
{
    mAlpha = static_cast<int>(fFade * 255);
    SetGameCursor("cursor");
    // Each width is halved as an integer: 1000 and 800 give an offset of 100.
    if (const ScreenSizes* screen = ScreenSizes::Installed())
        fOffsetX = static_cast<float>(screen->LogicalWidth() / 2 - screen->GameWidthNoWidescreen() / 2);
    McfFile::Draw(dc, 0);
    McfFile::Draw(dc, 1);
}

} // namespace Kite
