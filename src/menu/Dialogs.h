#pragma once
#include "menu/DialogModal.h"

#include <string>
#include <vector>

namespace Kite {

// The open dialogs, topmost last (the opener owns each: a modal dialog its
// ShowDialog call, any other the stack until it is ended).
extern std::vector<DialogModal*> gDialogStack;
// Dialogs ended while not modal, waiting to be deleted by the main menu.
extern std::vector<DialogModal*> gClosedDialogs;

// Modal dialogs nest at most this deep.
constexpr int kMaxModalDepth = 16;

// Opens the dialog scene of that name and puts it on top. Not modal: the
// answer is 0 at once. Modal: whole frames run inside this call until the
// dialog has its result, which is the answer (-1 when the program stops
// first). A dialog with neither a scene file nor a script, or one that
// would nest deeper than kMaxModalDepth, is not opened and answers -1.
int ShowDialog(const std::string& name, bool modal, bool secondFlag);
// The first open dialog whose name is exactly that name gets its result; a
// dialog that is not modal leaves the stack at once for gClosedDialogs.
void EndDialog(const std::string& name, int result);
// True when any open dialog is modal.
bool IsModalDialogOpen();
// The topmost open dialog, or null.
DialogModal* TopDialog();
// Modal waits running now (nested frame loops).
int ModalWaitDepth();

// Deletes the ended dialogs, last first. Only the outermost frame does: a
// nested frame would free a dialog whose handler is still running under it.
void DeleteClosedDialogs();
// Deletes every dialog that is not waited for (the ended ones and the open
// ones that are not modal); at the end of the menu.
void CloseAllDialogs();

// Installs the dialogs for the script host (the modal query) and for the
// script functions (the dialog service).
void InstallDialogs();

} // namespace Kite
