#pragma once
#include <string>

namespace Kite {

// A scene (placeholder until the scene subsystem lands).
class McfFile {
public:
    McfFile(const std::string& name, bool preloadImages);
    virtual ~McfFile();

    std::string mName;
    bool bLoaded = false;
    bool bUpdatedThisFrame = false;
};

} // namespace Kite
