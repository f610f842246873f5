#pragma once
// Nested frames for the fuzz targets. A modal dialog runs frames until it
// has its answer, and nothing in a fuzz run gives one: after a few frames
// per input the wait is told that the program is quitting, so a run that
// opens a dialog ends instead of waiting for ever.
#include "base/FrameRunner.h"

class BoundedFrames : public Kite::FrameRunner {
public:
    static constexpr int kFramesPerInput = 8;

    // Wraps the runner installed now and installs itself in its place.
    BoundedFrames() : mInner(Kite::FrameRunner::Installed()) { Kite::FrameRunner::Install(this); }
    ~BoundedFrames() override { Kite::FrameRunner::Install(mInner); }
    BoundedFrames(const BoundedFrames&) = delete;
    BoundedFrames& operator=(const BoundedFrames&) = delete;

    // Called at the start of every input.
    void Reset() { mFrames = 0; }

    bool RunOneFrame() override
    {
        if (mFrames >= kFramesPerInput)
            return false;
        ++mFrames;
        return mInner && mInner->RunOneFrame();
    }

private:
    Kite::FrameRunner* mInner;
    int mFrames = 0;
};
