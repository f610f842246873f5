/*
 * Passes message text to the interface panel through a shared application string, and clears hint
 * marks from the active scene.
 */
#include "game/ScreenSelect.h"

#include "game/AppServices.h"

namespace Kite {

void ScreenSelect::ShowMessage(const std::string& message, float)
{
    // The text is stored before the event goes out, so it is in place when the panel receives
    // "_bbt".
    SetAppString("BLACKBARTEXT", message);
    if (mGuiPanel)
        mGuiPanel->SendEvent("_bbt", nullptr, false, kSlotNone);
}

void ScreenSelect::ClearHints(bool all)
{
    ScreenEntry* active = ActiveScreen();
    McfFile* scene = active ? active->mScene.get() : nullptr;
    if (!scene)
        return;
    scene->bHintToPanel = false;
    if (all)
        for (auto& object : scene->mObjects)
            object->bHint = false;
}

} // namespace Kite
