#pragma once

// The cut-scene clip library: started once with its decoding workers and
// shut down at exit (placeholder).
void StartVideoLibrary(int workerThreads);
void ShutdownVideoLibrary();
