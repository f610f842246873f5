#pragma once

class ResourceRegistry;

namespace Kite {
class ImageFont;
class Image;
}

// The global fonts; with "BIG_FONT" set and a language other than "ru1" the
// big font is the medium font object itself.
extern Kite::ImageFont* gSmallFont;
extern Kite::ImageFont* gMedFont;
extern Kite::ImageFont* gBigFont;

// Images shared by effects and scene drawing; null when no file provides them.
extern Kite::Image* gImageFireworks;
extern Kite::Image* gImageFlare;
extern Kite::Image* gImageLensFlare;
extern Kite::Image* gImageSmoke;
extern Kite::Image* gImageSmokeSmall;

// Start-up steps of the application, in this order; none of them can fail.
// Without a resource list the application's own is used.
bool LoadInitFonts(ResourceRegistry* resources = nullptr);
bool FetchEffectImages(ResourceRegistry* resources = nullptr);
bool FetchSplashImage(ResourceRegistry* resources = nullptr);

// Deletes the fonts and the images made here (they otherwise live until the
// process ends). Must run while the renderer still exists.
void FreeStartupResources();
