#include "graphics/StartupFonts.h"

void LoadInitFonts() {}
void FetchEffectImages() {}
void FetchSplashImage() {}
