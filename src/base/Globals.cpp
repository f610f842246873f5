/*
 * Defines the shared window, input, timing and zoom state with the values it holds until something
 * sets it.
 */
#include "base/Globals.h"

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
int gWindowWidth = 0, gWindowHeight = 0;
int gMouseX = 0, gMouseY = 0;
int gWindowVisible = 1, gWindowFocused = 1;
uint32_t gFrameMillis = 100;
float gTimeStep = 1.0f;
std::vector<TouchPoint> gTouchPoints;

bool gZoomEnabled = false;
float gZoomScale = 1.0f;
float gZoomOffsetX = 0.0f, gZoomOffsetY = 0.0f;
