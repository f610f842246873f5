#pragma once
#include <string>

namespace Kite {
class McfFile;
}

// Counts the script functions that run scene handlers ("action", "draw",
// "update") while they run. A handler that calls one of them on its own
// scene calls itself again; past the limit the innermost call does nothing
// and the scene's script is named once in the log.
class NativeNesting {
public:
    static constexpr int kLimit = 40;

    NativeNesting(const char* function, const Kite::McfFile* scene);
    ~NativeNesting();
    NativeNesting(const NativeNesting&) = delete;
    NativeNesting& operator=(const NativeNesting&) = delete;

    bool Allowed() const { return mAllowed; }
    // Calls running now.
    static int Depth();

private:
    bool mAllowed;
};
