#pragma once
// Records the SDL drawing calls that the engine makes (the benchmark
// programs define those SDL functions themselves and pass every call on to
// SDL), so that a frame can be replayed as bare SDL: the same primitives
// with the same textures, vertices and states, without the engine.
#include "BenchRenderer.h"

#include <SDL.h>

namespace bench {

class SdlRecording {
public:
    SdlRecording();
    ~SdlRecording();
    SdlRecording(const SdlRecording&) = delete;
    SdlRecording& operator=(const SdlRecording&) = delete;

    // Calls made between Start and Stop are kept (and still drawn).
    void Start();
    void Stop();
    // Issues the kept calls again, straight to SDL.
    void Replay() const;
    // Seconds spent since Start copying the vertices of the calls kept (the
    // recording's own cost, not the caller's).
    double CopySeconds() const;
    size_t Calls() const;
    size_t Triangles() const;
    // Calls that draw (geometry, copies, fills, lines), and the texture or
    // blend changes between one drawing call and the next.
    size_t Draws() const;
    size_t StateChanges() const;

private:
    struct Data;
    Data* mData;
};

// Clears the target to opaque black and waits until that is done.
inline void ClearAndFinish(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    FinishDrawing(renderer);
}

// One frame drawn by the engine (draw(), its calls recorded) and the same
// calls replayed as bare SDL, each on a cleared target and waited for: the
// seconds of each (the engine's without the recording's copies of the
// vertices).
struct FrameTimes {
    double engine = 0, bare = 0;
};
template <typename Draw>
FrameTimes TimeAgainstBareSdl(SDL_Renderer* renderer, SdlRecording& recording, Draw draw)
{
    ClearAndFinish(renderer);
    const double t0 = Now();
    recording.Start();
    draw();
    recording.Stop();
    FinishDrawing(renderer);
    const double t1 = Now();
    ClearAndFinish(renderer);
    const double t2 = Now();
    recording.Replay();
    FinishDrawing(renderer);
    return FrameTimes{t1 - t0 - recording.CopySeconds(), Now() - t2};
}

} // namespace bench
