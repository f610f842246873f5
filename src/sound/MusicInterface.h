/*
 * Lets callers control music without knowing the library that plays it. A song is loaded under an
 * id and later calls name it by that id, while the calls for all music and the overall volume take
 * none.
 */
#pragma once
#include <string>

namespace Kite {

// Music streams by song id. Speeds are per millisecond (a fade lasts
// 1 / speed milliseconds); offsets are seconds.
class MusicInterface {
public:
    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~MusicInterface() = default;

    virtual bool LoadMusic(int id, const std::string& path) = 0;
    virtual void PlayMusic(int id, double offset, bool noLoop) = 0;
    virtual void StopMusic(int id) = 0;
    virtual void PauseMusic(int id) = 0;
    virtual void ResumeMusic(int id) = 0;
    virtual void StopAllMusic() = 0;
    virtual void UnloadMusic(int id) = 0;
    virtual void UnloadAllMusic() = 0;
    virtual void PauseAllMusic() = 0;
    virtual void ResumeAllMusic() = 0;
    virtual void FadeIn(int id, double offset, double speed, bool noLoop) = 0;
    virtual void FadeOut(int id, bool stop, double speed) = 0;
    virtual void FadeOutAll(bool stop, double speed) = 0;
    virtual void SetSongVolume(int id, float volume) = 0;
    virtual bool IsPlaying(int id) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void ClearPlayingFlags() = 0;
};

} // namespace Kite
