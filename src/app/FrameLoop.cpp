/*
 * Holds the program's start, its loop and its end, and turns SDL events into widget calls.
 * RunFrame drains the event queue, settles zoom and time step, updates and draws the widgets, then
 * sleeps. A modal wait runs whole frames inside an update through AppBase::RunOneFrame, so
 * RunFrame can be nested in itself. The file-level quit flags carry a close request from such an
 * inner frame to the outer ones, and the measured time of one frame feeds the time step of the
 * next.
 */
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/WidgetManager.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "script/LuaWorkBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class SdlClock : public FrameClock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
    void Delay(uint32_t ms) override { SDL_Delay(ms); }
};

SdlClock gSdlClock;
FrameClock* gClock = &gSdlClock;

// The last frame ended on the quit event.
bool gFrameEndedByQuitEvent = false;
// A quit event that a nested frame consumed: it ended that wait and now
// ends every further wait and, after its update, the frame under them.
bool gQuitKept = false;

Kite::WidgetManager* Widgets()
{
    return gAppBase ? gAppBase->mWidgetManager.get() : nullptr;
}

TouchPoint* FindTouch(SDL_FingerID id)
{
    for (TouchPoint& p : gTouchPoints)
        if (p.id == id)
            return &p;
    return nullptr;
}

void HandleWindowEvent(const SDL_WindowEvent& w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (gAppBase)
            gAppBase->ReleaseTextures();
        gWindowVisible = 0;
        gTouchPoints.clear(); // a finger lifted while hidden never reports
        break;
    case SDL_WINDOWEVENT_RESTORED:
        gWindowVisible = 1;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (gAppBase) {
            gAppBase->LostFocus();
            gAppBase->ReleaseTextures();
        }
        gWindowFocused = 0;
        gTouchPoints.clear();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (gAppBase)
            gAppBase->GotFocus();
        gWindowFocused = 1;
        break;
    default:
        break;
    }
}

} // namespace

void SetFrameClock(FrameClock* clock) { gClock = clock ? clock : &gSdlClock; }

void FatalSdlError(const char* text)
{
    std::printf("%s: %s\n", text, SDL_GetError());
    std::fflush(stdout);
    std::exit(1);
}

void ScaleToLogical(int windowX, int windowY, int& logicalX, int& logicalY)
{
    if (!gAppBase || gWindowWidth <= 0 || gWindowHeight <= 0)
        return; // a window of size 0 has no mapping
    // With a logical width of 1366 in a window 1189 wide, window x 594 gives 811404 / 1189 = 682.
    // The product is formed in 64 bits and divided last, so only the fraction is lost.
    logicalX = static_cast<int>(static_cast<long long>(gAppBase->mWidth) * windowX / gWindowWidth);
    logicalY = static_cast<int>(static_cast<long long>(gAppBase->mHeight) * windowY / gWindowHeight);
}

void UpdateMousePosition()
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    ScaleToLogical(x, y, gMouseX, gMouseY);
}

bool HandleFrameEvent(const SDL_Event& e)
{
    if (e.type == SDL_QUIT)
        return false;
    // Handled before the visibility test, since a hidden or unfocused window must still see the
    // event that brings it back.
    if (e.type == SDL_WINDOWEVENT)
        HandleWindowEvent(e.window);
    if (!gWindowVisible || !gWindowFocused)
        return true;
    Kite::WidgetManager* wm = Widgets();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // By default SDL also reports touches as mouse events; with two fingers down they belong
        // to a pinch and must not click.
        if (gTouchPoints.size() < 2 && wm) {
            UpdateMousePosition();
            wm->MouseMove(gMouseX, gMouseY);
            wm->MouseDown(gMouseX, gMouseY, e.button.button == SDL_BUTTON_RIGHT ? -1 : 1);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (gTouchPoints.size() < 2 && wm) {
            UpdateMousePosition();
            wm->MouseMove(gMouseX, gMouseY);
            wm->MouseUp(gMouseX, gMouseY, 0);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
        if (TouchPoint* p = FindTouch(e.tfinger.fingerId)) {
            // SDL gives finger positions as fractions of the window, so a drag of 0.1 at zoom 2
            // pans by 50. prevX and prevY stay as they are, because ApplyPinchZoom measures
            // against them.
            gZoomOffsetX += (e.tfinger.x - p->x) * 1000.0f / gZoomScale;
            gZoomOffsetY += (e.tfinger.y - p->y) * 1000.0f / gZoomScale;
            p->x = e.tfinger.x;
            p->y = e.tfinger.y;
        } else {
            // A motion from an unknown finger also lands here, for example after a focus loss
            // cleared the list; it starts without a pan.
            TouchPoint t;
            t.id = e.tfinger.fingerId;
            t.x = t.prevX = e.tfinger.x;
            t.y = t.prevY = e.tfinger.y;
            gTouchPoints.push_back(t);
        }
        break;
    case SDL_FINGERUP: {
        auto it = std::find_if(gTouchPoints.begin(), gTouchPoints.end(),
                               [&](const TouchPoint& p) { return p.id == e.tfinger.fingerId; });
        if (it != gTouchPoints.end())
            gTouchPoints.erase(it);
        break;
    }
    case SDL_MOUSEMOTION:
        UpdateMousePosition();
        if (wm)
            wm->MouseMove(gMouseX, gMouseY);
        break;
    case SDL_TEXTINPUT:
        // The text is UTF-8 and goes out byte by byte, so a character outside ASCII arrives as
        // several calls. The cast keeps such bytes from turning negative.
        if (wm)
            for (const char* c = e.text.text; *c; ++c)
                wm->KeyChar(static_cast<unsigned char>(*c));
        break;
    case SDL_KEYDOWN:
        if (!wm)
            break;
        if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
            wm->KeyDown(SDL_SCANCODE_AC_BACK);
        else if (e.key.keysym.scancode == SDL_SCANCODE_RETURN)
            wm->KeyChar(13);
        else if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
            wm->KeyChar(8);
        // Escape types no text here; the game takes it as the character 27.
        else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            wm->KeyChar(27);
        break;
    default:
        break;
    }
    return true;
}

void ApplyPinchZoom()
{
    if (gTouchPoints.size() < 2)
        return;
    TouchPoint& p0 = gTouchPoints[0];
    TouchPoint& p1 = gTouchPoints[1];
    float current = std::sqrt((p0.x - p1.x) * (p0.x - p1.x) + (p0.y - p1.y) * (p0.y - p1.y));
    float previous = std::sqrt((p0.prevX - p1.prevX) * (p0.prevX - p1.prevX) +
                               (p0.prevY - p1.prevY) * (p0.prevY - p1.prevY));
    // Stored even if the old distance was 0, so that the next frame has a distance to compare
    // with.
    if (current != previous) {
        p0.prevX = p0.x;
        p0.prevY = p0.y;
        p1.prevX = p1.x;
        p1.prevY = p1.y;
    }
    if (previous == 0)
        return; // two fingers on one spot give no scale
    // Fingers going from 0.2 to 0.3 apart turn zoom 1 into 1.5.
    float zoom = gZoomScale * current / previous;
    if (!std::isfinite(zoom))
        return;
    gZoomScale = std::clamp(zoom, 1.0f, 2.0f);
}

void ClampZoomPan(int logicalWidth, int logicalHeight)
{
    if (gZoomOffsetX > 0)
        gZoomOffsetX = 0;
    if (gZoomOffsetY > 0)
        gZoomOffsetY = 0;
    // At zoom 2 a width of 1366 allows offsets from -683 to 0, at zoom 1 only 0. Zooming out
    // narrows the range, so this has to follow ApplyPinchZoom.
    float minX = -(logicalWidth - logicalWidth / gZoomScale);
    float minY = -(logicalHeight - logicalHeight / gZoomScale);
    if (gZoomOffsetX < minX)
        gZoomOffsetX = minX;
    if (gZoomOffsetY < minY)
        gZoomOffsetY = minY;
}

float SmoothTimeStep(float current, uint32_t frameMillis)
{
    // A frame of 16 milliseconds aims at 1.6, and each call moves one hundredth of the way: 1
    // becomes 1.006. A stall of 500 milliseconds counts as 3, so the game slows down instead of
    // jumping.
    float step = std::clamp(frameMillis * 0.1f, 1.0f, 3.0f);
    return current + (step - current) * 0.01f;
}

uint32_t FrameSleepMillis(uint32_t elapsed)
{
    uint32_t wait = 16u - elapsed; // wraps when the frame took longer
    // 5 milliseconds of work leave 11 to wait; 20 wrap to 4294967292 and are cut to the full 16.
    return wait > 16u ? 16u : wait;
}

bool RunFrame()
{
    // The frame's scripts count their work afresh; a frame nested in a
    // script's wait gives the waiting frame its count back when it ends.
    LuaWorkFrame scriptWork;
    uint32_t t0 = gClock->Ticks();
    gFrameEndedByQuitEvent = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!HandleFrameEvent(e)) {
            gFrameEndedByQuitEvent = true;
            return false;
        }
    }

    ApplyPinchZoom();
    if (gAppBase)
        ClampZoomPan(gAppBase->mWidth, gAppBase->mHeight);
    gTimeStep = SmoothTimeStep(gTimeStep, gFrameMillis);

    // A hidden or unfocused window skips update and drawing but still sleeps below, so the loop
    // does not spin.
    if (gRenderer && gWindowVisible && gWindowFocused && gAppBase) {
        Kite::WidgetManager* wm = Widgets();
        if (wm)
            wm->UpdateFrame(gTimeStep);
        // UpdateFrame may have run nested frames that kept a close request, or may have led to
        // bQuit, so both are checked before drawing.
        if (gAppBase->bQuit || gQuitKept)
            return false;
        SDL_RenderSetClipRect(gRenderer, nullptr);
        SDL_SetRenderTarget(gRenderer, nullptr);
        SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 0);
        SDL_RenderClear(gRenderer);
        if (wm)
            wm->DrawScreen(gDrawContext);
        // The window-mode hint has no effect on this platform; it is set for
        // parity with the window mode.
        SDL_SetHint("#", gAppBase->bWindowed ? "0" : "1");
        SDL_RenderPresent(gRenderer);
    }

    uint32_t wait = FrameSleepMillis(gClock->Ticks() - t0);
    if (wait)
        gClock->Delay(wait);
    // The sleep is included: 5 milliseconds of work and 11 of waiting count as 16.
    gFrameMillis = gClock->Ticks() - t0;
    return !gQuitKept;
}

bool QuitRequestKept() { return gQuitKept; }

void ForgetKeptQuitRequest() { gQuitKept = false; }

namespace Kite {
// Only a quit event is kept; a stop caused by bQuit needs no keeping, as that flag stays set by
// itself.
bool AppBase::RunOneFrame()
{
    if (gQuitKept)
        return false;
    if (RunFrame())
        return true;
    // The close request would be lost with the nested frame that drained
    // it: it is kept so that the frames under the wait end too.
    if (gFrameEndedByQuitEvent)
        gQuitKept = true;
    return false;
}
}

int AppMain(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        FatalSdlError("Could not initialize SDL");
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        SDL_Log("SDL_GetDisplayBounds failed: %s", SDL_GetError());
        return 1;
    }
    gWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1366, 768, 0);
    if (!gWindow)
        FatalSdlError("Could not create window");
    gRenderer = SDL_CreateRenderer(gWindow, -1, 0);
    if (!gRenderer)
        FatalSdlError("Could not create renderer");
    SDL_RenderClear(gRenderer);
    SDL_RenderPresent(gRenderer);

    // Made before SwitchScreenMode runs, which passes it the window size.
    gDrawContext = new DrawContext();
    auto* app = new Kite::GameApp();
    app->Init();
    app->SwitchScreenMode(app->bWindowed, 1, 1);
    SDL_SetWindowTitle(gWindow, app->mTitle.c_str());
    SDL_GetWindowSize(gWindow, &gWindowWidth, &gWindowHeight);

    // Only now do the drawing context and the application get the renderer:
    // nothing that Init started can draw before this.
    gDrawContext->SetRenderer(gRenderer);
    app->mRenderer = gRenderer;

    while (RunFrame()) {
    }

    delete gDrawContext;
    gDrawContext = nullptr;
    // A quit event ends the loop without setting bQuit, and then Shutdown has still to run.
    if (!app->bQuit)
        app->Shutdown();
    // Deleted while the renderer exists, because SDL_DestroyRenderer frees the textures made with
    // it and they must not be destroyed again afterwards.
    delete app;
    SDL_DestroyRenderer(gRenderer);
    gRenderer = nullptr;
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    SDL_Quit();
    return 0;
}
