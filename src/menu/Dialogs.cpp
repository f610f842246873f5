#include "menu/Dialogs.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/FrameRunner.h"
#include "scene/SceneCache.h"
#include "script/DialogService.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <memory>

namespace Kite {

std::vector<DialogModal*> gDialogStack;
std::vector<DialogModal*> gClosedDialogs;

namespace {

int gModalWaitDepth = 0;

// Counts a running modal wait for its whole life, also when a script error
// unwinds through it.
class ModalWait {
public:
    ModalWait() { ++gModalWaitDepth; }
    ~ModalWait() { --gModalWaitDepth; }
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};

bool HasScript(const std::string& sceneName)
{
    if (IsUnsafeSceneName(sceneName))
        return false;
    const std::string path = "data/lua/" + sceneName + ".lua";
    return FileExists(path) || FileExists(path + "c");
}

void RemoveFromStack(const DialogModal* dialog)
{
    auto it = std::find(gDialogStack.begin(), gDialogStack.end(), dialog);
    if (it != gDialogStack.end())
        gDialogStack.erase(it);
}

// The cached scenes are updated at most once per frame; each nested frame
// starts with the marks cleared, as the root widget's frame does.
void ClearUpdatedMarks()
{
    if (SceneCache* scenes = SceneCache::Installed())
        scenes->ClearUpdatedMarks();
}

class Dialogs final : public DialogService {
public:
    int ShowDialog(const std::string& name, bool modal, bool secondFlag) override
    {
        return Kite::ShowDialog(name, modal, secondFlag);
    }
    void EndDialog(const std::string& name, int result) override { Kite::EndDialog(name, result); }
    bool IsCoveredByDialog(const McfFile* scene) const override
    {
        return !gDialogStack.empty() && scene != gDialogStack.back();
    }
};

Dialogs gDialogs;

} // namespace

int ShowDialog(const std::string& name, bool modal, bool secondFlag)
{
    const std::string file = "data/xml/" + StringToLower(name) + ".xml";
    if (modal && gModalWaitDepth >= kMaxModalDepth) {
        LogBadData(file, "modal dialogs nest more than 16 deep; this one is not shown");
        return -1;
    }
    auto dialog = std::make_unique<DialogModal>(name, modal, secondFlag);
    if (!dialog->bLoaded && !HasScript(dialog->mName)) {
        // Nothing could ever end it: it would hold the game for ever.
        LogBadData(file, "dialog has neither a scene file nor a script; not shown");
        return -1;
    }

    if (!modal) {
        gDialogStack.push_back(dialog.release());
        return 0;
    }

    DialogModal* waiting = dialog.get();
    gDialogStack.push_back(waiting);
    // The nested frames run every scene's scripts; the caller's script
    // context comes back afterwards (what they deleted meanwhile as null).
    McfFile* const contextScene = gLuaScene;
    McfObject* const contextObject = gLuaObject;
    {
        ModalWait wait;
        while (waiting->mResult == -1) {
            ClearUpdatedMarks();
            FrameRunner* frames = FrameRunner::Installed();
            if (!frames || !frames->RunOneFrame())
                break;
        }
    }
    RemoveFromStack(waiting);
    const int result = waiting->mResult;
    dialog.reset();
    RestoreLuaContext(contextScene, contextObject);
    return result;
}

void EndDialog(const std::string& name, int result)
{
    for (size_t i = 0; i < gDialogStack.size(); ++i) {
        DialogModal* dialog = gDialogStack[i];
        if (dialog->mDialogName != name)
            continue;
        dialog->mPendingResult = result;
        if (!dialog->bModal) {
            gDialogStack.erase(gDialogStack.begin() + static_cast<std::ptrdiff_t>(i));
            gClosedDialogs.push_back(dialog);
        }
        return;
    }
}

bool IsModalDialogOpen()
{
    return std::any_of(gDialogStack.begin(), gDialogStack.end(), [](const DialogModal* d) { return d->bModal; });
}

DialogModal* TopDialog() { return gDialogStack.empty() ? nullptr : gDialogStack.back(); }

int ModalWaitDepth() { return gModalWaitDepth; }

void DeleteClosedDialogs()
{
    if (gModalWaitDepth > 0)
        return;
    // A dialog's "_destroy" handler may end further dialogs: they are taken
    // in the same pass.
    while (!gClosedDialogs.empty()) {
        DialogModal* dialog = gClosedDialogs.back();
        gClosedDialogs.pop_back();
        delete dialog;
    }
}

void CloseAllDialogs()
{
    for (size_t i = gDialogStack.size(); i-- > 0;) {
        if (i >= gDialogStack.size() || gDialogStack[i]->bModal)
            continue;
        DialogModal* dialog = gDialogStack[i];
        gDialogStack.erase(gDialogStack.begin() + static_cast<std::ptrdiff_t>(i));
        gClosedDialogs.push_back(dialog);
    }
    while (!gClosedDialogs.empty()) {
        DialogModal* dialog = gClosedDialogs.back();
        gClosedDialogs.pop_back();
        delete dialog;
    }
}

void InstallDialogs()
{
    SetModalDialogQuery(&IsModalDialogOpen);
    InstallDialogService(&gDialogs);
}

} // namespace Kite
