/*
 * Keeps loaded songs in a map and hands one at a time to SDL_mixer. An id can be played only after
 * LoadMusic has stored it; PlayMusic and FadeIn then flag that song and remember its id as
 * current. The flag and the current id decide whether a volume change reaches the mixer at once,
 * as song volume times master volume.
 */
#include "sound/SDLMixerMusicInterface.h"
#include "base/DataLog.h"
#include "sound/MixerDevice.h"

#include <filesystem>

SDLMixerMusicInterface::SDLMixerMusicInterface() { bAudioOpen = Kite::OpenMixerDevice(); }

SDLMixerMusicInterface::~SDLMixerMusicInterface()
{
    // The songs are freed while the device is still open, before the mixer they belong to is
    // closed.
    mSongs.clear();
    if (bAudioOpen)
        Kite::CloseMixerDevice();
}

Mix_Music* SDLMixerMusicInterface::GetMusic(int id) const
{
    auto it = mSongs.find(id);
    return it == mSongs.end() ? nullptr : it->second.mMusic.get();
}

bool SDLMixerMusicInterface::LoadMusic(int id, const std::string& path)
{
    if (!bAudioOpen)
        return false;
    const std::string file = Kite::MixerPath(path);
    std::unique_ptr<Mix_Music, MusicDeleter> music(Mix_LoadMUS(file.c_str()));
    if (!music) {
        std::error_code ec;
        // Only a file that exists but fails to load is logged; a missing one just answers false.
        // Passing ec keeps the check from throwing.
        if (std::filesystem::is_regular_file(file, ec))
            LogBadData(file, std::string("the music does not load: ") + Mix_GetError());
        return false;
    }
    // An id that already holds a song keeps it; the new stream is freed.
    mSongs.try_emplace(id, Song{std::move(music), 1.0f, false});
    return true;
}

void SDLMixerMusicInterface::ClearPlayingFlags()
{
    for (auto& [id, song] : mSongs)
        song.bPlaying = false;
}

void SDLMixerMusicInterface::PlayMusic(int id, double offset, bool noLoop)
{
    // Cleared before the lookup, so an unknown id leaves no song flagged although the stream is
    // not touched.
    ClearPlayingFlags();
    auto it = mSongs.find(id);
    if (it == mSongs.end())
        return;
    Song& song = it->second;
    song.bPlaying = true;
    Mix_PlayMusic(song.mMusic.get(), noLoop ? 1 : -1);
    if (offset != 0)
        Mix_SetMusicPosition(offset);
    Mix_VolumeMusic(Kite::MixerLevel(song.fVolume * fMasterVolume));
    mCurrentSong = id;
}

void SDLMixerMusicInterface::FadeIn(int id, double offset, double speed, bool noLoop)
{
    ClearPlayingFlags();
    auto it = mSongs.find(id);
    if (it == mSongs.end() || !it->second.mMusic)
        return;
    it->second.bPlaying = true;
    Mix_FadeInMusicPos(it->second.mMusic.get(), noLoop ? 1 : -1, Kite::FadeMilliseconds(speed), offset);
    mCurrentSong = id;
}

void SDLMixerMusicInterface::FadeOut(int, bool, double speed) { FadeOutAll(true, speed); }

// Mix_FadeOutMusic halts the music once the fade ends, whatever the bool says.
void SDLMixerMusicInterface::FadeOutAll(bool, double speed) { Mix_FadeOutMusic(Kite::FadeMilliseconds(speed)); }

void SDLMixerMusicInterface::StopMusic(int) { Mix_HaltMusic(); }
void SDLMixerMusicInterface::PauseMusic(int) { Mix_PauseMusic(); }
void SDLMixerMusicInterface::ResumeMusic(int) { Mix_ResumeMusic(); }
void SDLMixerMusicInterface::StopAllMusic() { Mix_HaltMusic(); }
void SDLMixerMusicInterface::PauseAllMusic() { Mix_PauseMusic(); }
void SDLMixerMusicInterface::ResumeAllMusic() { Mix_ResumeMusic(); }

// Erasing frees the stream through MusicDeleter, and Mix_FreeMusic halts it first if it is
// playing.
void SDLMixerMusicInterface::UnloadMusic(int id) { mSongs.erase(id); }
void SDLMixerMusicInterface::UnloadAllMusic() { mSongs.clear(); }

void SDLMixerMusicInterface::SetSongVolume(int id, float volume)
{
    auto it = mSongs.find(id);
    if (it == mSongs.end())
        return;
    it->second.fVolume = volume;
    if (it->second.bPlaying && Mix_PlayingMusic())
        Mix_VolumeMusic(Kite::MixerLevel(fMasterVolume * volume));
}

void SDLMixerMusicInterface::SetVolume(float volume)
{
    fMasterVolume = volume;
    // The id is -1 before the first play and may name an unloaded song, hence the lookup. Song and
    // master volumes of 0.5 each give level 32.
    auto it = mSongs.find(mCurrentSong);
    if (it != mSongs.end() && it->second.bPlaying && Mix_PlayingMusic())
        Mix_VolumeMusic(Kite::MixerLevel(it->second.fVolume * fMasterVolume));
}

bool SDLMixerMusicInterface::IsPlaying(int id)
{
    auto it = mSongs.find(id);
    // Stopping leaves bPlaying set, so the mixer is asked too; it counts paused music as playing.
    return it != mSongs.end() && it->second.bPlaying && Mix_PlayingMusic();
}
