/*
 * Keeps one unowned pointer to the dialog implementation; installing again replaces it, null
 * removes it.
 */
#include "script/DialogService.h"

namespace Kite {

namespace {
DialogService* gDialogService = nullptr;
}

void InstallDialogService(DialogService* service) { gDialogService = service; }

DialogService* InstalledDialogService() { return gDialogService; }

} // namespace Kite
