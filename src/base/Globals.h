#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// One finger on the touch surface; positions are SDL's normalised 0..1.
struct TouchPoint {
    SDL_FingerID id = 0;
    float x = 0, y = 0;
    float prevX = 0, prevY = 0;
};

// The program-wide globals: set by the program main and the frame loop (in
// the application), read by every layer.
extern SDL_Window* gWindow;
extern SDL_Renderer* gRenderer;
extern int gWindowWidth, gWindowHeight;
extern int gMouseX, gMouseY;
extern int gWindowVisible, gWindowFocused;
extern uint32_t gFrameMillis;
extern float gTimeStep;
extern std::vector<TouchPoint> gTouchPoints;

// Shared zoom and pan, applied by the drawing context while gZoomEnabled is on.
extern bool gZoomEnabled;
extern float gZoomScale;
extern float gZoomOffsetX, gZoomOffsetY;
