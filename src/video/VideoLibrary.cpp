/*
 * Keeps the one clip manager of the process: starting creates it if absent, shutdown destroys it,
 * and callers borrow a raw pointer.
 */
#include "video/VideoLibrary.h"

#include <memory>

namespace {
std::unique_ptr<Kite::Video::Manager> gVideoManager;
} // namespace

void StartVideoLibrary(int workerThreads)
{
    if (!gVideoManager)
        gVideoManager = std::make_unique<Kite::Video::Manager>(workerThreads);
}

void ShutdownVideoLibrary()
{
    gVideoManager.reset();
}

namespace Kite::Video {
Manager* GetManager()
{
    return gVideoManager.get();
}
} // namespace Kite::Video
