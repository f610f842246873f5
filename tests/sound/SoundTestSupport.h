#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

// A 16-bit PCM WAV file of the given length whose samples all hold one value.
inline std::string MakeWav(int frames, int16_t sample = 8000, int channels = 1, int rate = 22050)
{
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    uint32_t dataSize = static_cast<uint32_t>(frames * channels * 2);
    std::string w = "RIFF";
    put32(w, 36 + dataSize);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);
    put16(w, static_cast<uint16_t>(channels));
    put32(w, static_cast<uint32_t>(rate));
    put32(w, static_cast<uint32_t>(rate * channels * 2));
    put16(w, static_cast<uint16_t>(channels * 2));
    put16(w, 16);
    w += "data";
    put32(w, dataSize);
    for (int i = 0; i < frames * channels; ++i)
        put16(w, static_cast<uint16_t>(sample));
    return w;
}

// Closes the audio device and the audio subsystem completely.
inline void ShutAudioDown()
{
    for (int i = 0; i < 64 && Mix_QuerySpec(nullptr, nullptr, nullptr); ++i)
        Mix_CloseAudio();
    for (int i = 0; i < 64 && SDL_WasInit(SDL_INIT_AUDIO); ++i)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs the scope on another audio driver: the audio subsystem starts again
// with it on the next open, and again with the previous driver afterwards.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            mPrevious = old;
        ShutAudioDown();
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope()
    {
        ShutAudioDown();
        if (mPrevious)
            setenv("SDL_AUDIODRIVER", mPrevious->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriverScope(const AudioDriverScope&) = delete;
    AudioDriverScope& operator=(const AudioDriverScope&) = delete;

private:
    std::optional<std::string> mPrevious;
};
