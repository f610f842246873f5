#include "video/VideoLibrary.h"

void StartVideoLibrary(int) {}
void ShutdownVideoLibrary() {}
