#pragma once
#include "particles/AnimImage.h"

#include <memory>
#include <string>
#include <vector>

namespace Pfx {

class Effect;

// Reads the particle library file one shape and one effect at a time.
class XMLLoader {
public:
    XMLLoader() = default;
    virtual ~XMLLoader() = default;
    XMLLoader(const XMLLoader&) = delete;
    XMLLoader& operator=(const XMLLoader&) = delete;

    // True when the file parsed and has the root EFFECTS.
    virtual bool Open(const std::string& fileName) = 0;
    // Fills shape from the next IMAGE; false when none is left.
    virtual bool GetNextShape(AnimImage* shape) = 0;
    // The next effect (a new prototype, with its emitters and sub-effects),
    // or null when none is left.
    virtual Effect* GetNextEffect(const std::vector<std::unique_ptr<AnimImage>>& shapes) = 0;
    virtual const char* GetLastError() const { return "no error reporting implemented"; }

    int mShapeIndexOffset = 0;

protected:
    char mErrorText[128] = {};
};

} // namespace Pfx
