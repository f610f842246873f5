#pragma once
#include <SDL.h>

#include <cstdint>

// The program main and the frame loop.
int AppMain(int argc, char** argv);
bool RunFrame();
// True once a quit event ended a nested frame (a modal wait): every later
// nested frame answers false at once and the frame under the wait ends
// after its update, so the program stops as it would have.
bool QuitRequestKept();
void ForgetKeptQuitRequest(); // for tests
void UpdateMousePosition();
[[noreturn]] void FatalSdlError(const char* text);

// Where the frame loop reads time and sleeps; tests install a fixed clock.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint32_t Ticks() = 0;
    virtual void Delay(uint32_t ms) = 0;
};
void SetFrameClock(FrameClock* clock); // null restores SDL's clock

// The pieces of one frame, in the order RunFrame applies them.
bool HandleFrameEvent(const SDL_Event& event); // false for the quit event
void ScaleToLogical(int windowX, int windowY, int& logicalX, int& logicalY);
void ApplyPinchZoom();
void ClampZoomPan(int logicalWidth, int logicalHeight);
float SmoothTimeStep(float current, uint32_t frameMillis);
uint32_t FrameSleepMillis(uint32_t elapsed);
