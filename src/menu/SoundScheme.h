#pragma once
#include "base/SoundEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kite {
class SoundInstance;
}

// One entry of "sounds/scheme.xml": an event and its name select a music
// track and an ambient sound.
struct SoundSchemeEntry {
    std::string event;
    std::string name;
    std::string music;
    std::string ambient;
};

// One registered music track: the music interface's song id is its place in
// the track list.
struct SoundSchemeTrack {
    int32_t id = 0;
    bool bAmbient = false;
    bool bPlayed = false;
    std::string name;
    bool bFading = false;
};

// The music and ambient scheme: events of the game (a screen entered or
// left, a video finished, a game started, events named by the scripts)
// choose a play list of music tracks and a looping ambient sound. Tracks of
// the list play one after another in random order, faded in and out; the
// ambient sound loops with a gap of one frame; in the title screen the music
// is always "menu" and the ambient "menu_ambient".
class SoundScheme : public Kite::SoundEvents {
public:
    SoundScheme();
    ~SoundScheme() override;
    SoundScheme(const SoundScheme&) = delete;
    SoundScheme& operator=(const SoundScheme&) = delete;

    void OnEvent(const char* event, const char* name) override;
    // Every frame; elapsed time in hundredths of a second.
    void Update(float elapsed);
    // Loads "sounds/music/<name>.ogg" as the next track. Ambient tracks are
    // refused.
    bool RegisterTrack(const std::string& name, bool ambient);
    // The place of the first track of that name and kind, or -1.
    int FindTrack(const std::string& name, bool ambient) const;
    // Forgets the ambient sound (focus lost or gained); the next update
    // starts it again.
    void ClearAmbientSound();

    std::vector<SoundSchemeEntry> mEntries;
    std::string mAmbientName;
    std::vector<std::string> mPlayList;
    int32_t mPlayIndex = -1;
    std::shared_ptr<Kite::SoundInstance> mAmbientSound;
    std::vector<SoundSchemeTrack> mTracks;
    std::vector<std::pair<std::string, int>> mAmbientCache;

private:
    void LoadEntries();
    void StartAmbient();
    void KeepAmbient();
    void UpdateMusic();
    // Fades out every playing music track except the one at keep.
    void FadeOutTracks(int keep);
};
