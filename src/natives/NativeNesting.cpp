/*
 * Keeps one process-wide depth counter that each guard raises when built and lowers when
 * destroyed.
 */
#include "natives/NativeNesting.h"

#include "base/DataLog.h"
#include "scene/McfFile.h"

namespace {
int gDepth = 0;
}

NativeNesting::NativeNesting(const char* function, const Kite::McfFile* scene) : mAllowed(gDepth < kLimit)
{
    // Refused calls count too, matching the destructor's decrement; with the limit at 40, the 41st
    // nested call is refused.
    ++gDepth;
    if (!mAllowed) {
        const std::string file = scene ? "data/lua/" + scene->mName + ".lua" : std::string("script");
        LogBadData(file, std::string("\"") + function +
                             "\" calls itself through the scene's handlers too deeply; the innermost call is skipped");
    }
}

NativeNesting::~NativeNesting() { --gDepth; }

int NativeNesting::Depth() { return gDepth; }
