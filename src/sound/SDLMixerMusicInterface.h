#pragma once
#include "sound/MusicInterface.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

// Songs by number on the mixer's one music stream. Play, fade, pause and
// stop act on whatever music plays; the song ids choose what starts and
// which volume applies.
class SDLMixerMusicInterface : public Kite::MusicInterface {
public:
    SDLMixerMusicInterface();
    ~SDLMixerMusicInterface() override;
    SDLMixerMusicInterface(const SDLMixerMusicInterface&) = delete;
    SDLMixerMusicInterface& operator=(const SDLMixerMusicInterface&) = delete;

    bool LoadMusic(int id, const std::string& path) override;
    void PlayMusic(int id, double offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int id, double offset, double speed, bool noLoop) override;
    void FadeOut(int id, bool stop, double speed) override;
    void FadeOutAll(bool stop, double speed) override;
    void SetSongVolume(int id, float volume) override;
    bool IsPlaying(int id) override;
    void SetVolume(float volume) override;
    void ClearPlayingFlags() override;

    bool IsAudioOpen() const { return bAudioOpen; }
    int GetCurrentSong() const { return mCurrentSong; }
    // The stream loaded under an id (null when none).
    Mix_Music* GetMusic(int id) const;

private:
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    struct Song {
        std::unique_ptr<Mix_Music, MusicDeleter> mMusic;
        float fVolume = 1.0f;
        bool bPlaying = false;
    };

    std::map<int, Song> mSongs;
    float fMasterVolume = 1.0f;
    int mCurrentSong = -1;
    bool bAudioOpen = false;
};
