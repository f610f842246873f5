#pragma once
// Records the SDL drawing calls that the engine makes (the benchmark
// programs define those SDL functions themselves and pass every call on to
// SDL), so that a frame can be replayed as bare SDL: the same primitives
// with the same textures, vertices and states, without the engine.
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

} // namespace bench
