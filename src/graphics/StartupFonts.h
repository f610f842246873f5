#pragma once

// Start-up fonts, shared effect images and the splash image (placeholders).
void LoadInitFonts();
void FetchEffectImages();
void FetchSplashImage();
