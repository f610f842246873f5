#pragma once
#include <string>

namespace Kite {

class McfFile;

// What the dialogs offer to the script functions ("domodal", "endmodal",
// the pointer queries of "findobjectat"). The dialog code implements it
// and installs it at start; without one no dialog opens.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Opens the dialog scene of that name. A modal one runs whole frames
    // until it has its result and answers it (-1 when the program stops
    // first or the dialog cannot open); any other answers 0 at once.
    virtual int ShowDialog(const std::string& name, bool modal, bool secondFlag) = 0;
    // Gives the first open dialog of exactly that name its result.
    virtual void EndDialog(const std::string& name, int result) = 0;
    // True while dialogs are open and the scene is not the topmost one: it
    // is covered and finds nothing under the pointer.
    virtual bool IsCoveredByDialog(const McfFile* scene) const = 0;
};

void InstallDialogService(DialogService* service);
// The installed service, or null.
DialogService* InstalledDialogService();

} // namespace Kite
