#pragma once
#include "video/VideoClip.h"
#include "video/VideoManager.h"

// The cut-scene clip library: started once with its decoding workers and
// shut down at exit. Starting again while it runs changes nothing.
void StartVideoLibrary(int workerThreads);
// Destroys every clip still open and stops the workers.
void ShutdownVideoLibrary();

namespace Kite::Video {
// The library's manager while it runs, else null.
Manager* GetManager();
} // namespace Kite::Video
