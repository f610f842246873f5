/*
 * Turns game events into a wanted state, a play list and an ambient name, and carries that state
 * out frame by frame. OnEvent mostly records what should sound, registering tracks when first
 * needed; Update compares this with what is playing and starts, keeps or fades sounds. The two
 * sides meet in mPlayList, mPlayIndex and mAmbientName, where an index of -1 asks UpdateMusic to
 * draw a track. A track's place in mTracks is also its song id, so the list may grow at its end
 * but must not be reordered.
 */
#include "menu/SoundScheme.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/Random.h"
#include "menu/Intro.h"
#include "menu/MainMenu.h"
#include "sound/SoundDevices.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"

#include <tinyxml.h>

namespace {

constexpr const char* kSchemeFile = "sounds/scheme.xml";
// Fade speeds of the music interface (a fade lasts 1 / speed milliseconds).
constexpr double kSilenceSpeed = 0.004;
// By this rule going silent takes 250 ms and a change of tracks 200 ms.
constexpr double kTrackSpeed = 0.005;

std::string Attribute(const TiXmlElement& element, const char* name)
{
    // An absent attribute reads as empty: OnEvent takes an empty music or ambient as none, and an
    // empty name matches an event sent without one.
    const char* value = element.Attribute(name);
    return value ? value : "";
}

Kite::SoundDevices* Devices() { return Kite::SoundDevices::Installed(); }
SDLMixerMusicInterface* Music() { return Devices() ? Devices()->GetMusicInterface() : nullptr; }
SDLMixerSoundManager* Mixer() { return Devices() ? Devices()->GetSoundManager() : nullptr; }

// Effect volume at full for the ambient sound's own levels, then back.
void ApplyAmbientVolumes(Kite::SoundDevices& devices, Kite::SoundInstance& sound)
{
    // The effect volume is left at full on return, so a caller must follow up with
    // RestoreSfxVolume, or the saved setting would stay out of force.
    devices.SetSfxVolume(1.0f);
    sound.SetVolume(1.0f);
    sound.SetBaseVolume(devices.GetEnvironmentVolume());
}

void RestoreSfxVolume(Kite::SoundDevices& devices) { devices.SetSfxVolume(devices.GetSavedSfxVolume()); }

} // namespace

SoundScheme::SoundScheme()
{
    // The title screen puts this name in the play list without registering it, so it is loaded
    // here.
    RegisterTrack("menu", false);
    RegisterTrack("menu_ambient", true); // refused: only an ambient sound's name
    LoadEntries();
}

SoundScheme::~SoundScheme()
{
    if (mAmbientSound)
        mAmbientSound->Release();
}

void SoundScheme::LoadEntries()
{
    TiXmlDocument document;
    if (!LoadXmlFile(document, kSchemeFile)) {
        // The file layer names a broken file; a missing one is named here.
        if (document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            LogBadData(kSchemeFile, "missing; no music or ambient sound follows the game");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "scheme") {
        LogBadData(kSchemeFile, "the root element is not \"scheme\"; no entries");
        return;
    }
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        mEntries.push_back(SoundSchemeEntry{Attribute(*e, "event"), Attribute(*e, "name"), Attribute(*e, "music"),
                                            Attribute(*e, "ambient")});
}

bool SoundScheme::RegisterTrack(const std::string& name, bool ambient)
{
    if (!Music() || ambient || RefuseOutsideGameFolder(name, "music"))
        return false;
    // The id is spent only on success: with two tracks loaded the next gets 2, and if its load
    // fails 2 is used for the one after.
    const int id = static_cast<int>(mTracks.size());
    if (!Music()->LoadMusic(id, "sounds/music/" + name + ".ogg"))
        return false;
    mTracks.push_back(SoundSchemeTrack{id, false, false, name, false});
    Music()->SetSongVolume(id, Devices()->GetMusicVolume());
    return true;
}

int SoundScheme::FindTrack(const std::string& name, bool ambient) const
{
    for (size_t i = 0; i < mTracks.size(); ++i)
        if (mTracks[i].bAmbient == ambient && mTracks[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void SoundScheme::ClearAmbientSound()
{
    if (mAmbientSound)
        mAmbientSound->Release();
    mAmbientSound.reset();
}

void SoundScheme::OnEvent(const char* event, const char* name)
{
    if (!event)
        return;
    if (EqualsNoCase(event, "music")) {
        if (!name)
            return;
        // Scripted music is registered on first use; otherwise it could
        // never play.
        if (FindTrack(name, false) < 0)
            RegisterTrack(name, false);
        // Just the front of the list is compared: with "a" and "b" listed, a request for "a"
        // changes nothing and the music plays on, while one for "b" fades it out and leaves "b"
        // alone in the list.
        if (mPlayList.empty()) {
            mPlayIndex = -1;
            mPlayList.push_back(name);
        } else if (mPlayList.front() != name) {
            if (Music())
                Music()->FadeOutAll(true, kSilenceSpeed);
            mPlayList.clear();
            mPlayIndex = -1;
            mPlayList.push_back(name);
        }
        return;
    }
    if (EqualsNoCase(event, "reset")) {
        if (Music())
            Music()->FadeOutAll(true, kSilenceSpeed);
        mPlayList.clear();
        mPlayIndex = -1;
        // A sound already playing is not cut: KeepAmbient lets it run to its end, and with no name
        // left nothing follows it.
        mAmbientName.clear();
        return;
    }

    const std::string eventText = event, nameText = name ? name : "";
    std::vector<std::string> list;
    for (const SoundSchemeEntry& entry : mEntries) {
        if (entry.event != eventText || entry.name != nameText)
            continue;
        if (!entry.music.empty()) {
            std::string track = entry.music;
            // A track that cannot be loaded stays in the list as an empty name, so it can still be
            // drawn and then stands for silence.
            if (FindTrack(track, false) < 0 && !RegisterTrack(track, false))
                track.clear();
            list.push_back(track);
        }
        if (!entry.ambient.empty()) {
            mAmbientName = entry.ambient;
            if (mAmbientSound) {
                mAmbientSound->Stop();
                mAmbientSound->Release();
                mAmbientSound.reset();
            }
        }
    }
    // Without music in the matching entries the current list plays on.
    if (!list.empty()) {
        mPlayIndex = -1;
        mPlayList = std::move(list);
    }
}

void SoundScheme::Update(float)
{
    // StartAmbient, KeepAmbient, FadeOutTracks and UpdateMusic use the devices without a check of
    // their own and rely on this one.
    if (!Mixer() || !Music())
        return;
    SDLMixerMusicInterface& music = *Music();
    Kite::MainMenu* menu = dynamic_cast<Kite::MainMenu*>(Kite::InstalledGameMenu());

    // A cut-scene that silences the music.
    const Kite::CutScene* cutScene = menu ? menu->GetGameCutScene() : nullptr;
    if ((menu && menu->GetOpeningVideo()) || (cutScene && cutScene->SilencesMusic())) {
        music.FadeOutAll(true, kSilenceSpeed);
        return;
    }

    // A change of the music setting takes effect at once.
    for (const SoundSchemeTrack& track : mTracks)
        if (!track.bFading && music.IsPlaying(track.id))
            music.SetSongVolume(track.id, Devices()->GetMusicVolume());

    // Set again each frame, so play lists chosen by events have no effect until a game runs.
    if (menu && !menu->IsGameRunning()) {
        mPlayList.assign(1, "menu");
        mPlayIndex = -1;
        const int menuTrack = FindTrack("menu", false);
        if (menuTrack >= 0)
            mTracks[static_cast<size_t>(menuTrack)].bPlayed = false;
        mAmbientName = "menu_ambient";
    }

    if (!mAmbientSound && !mAmbientName.empty())
        StartAmbient();
    if (mAmbientSound)
        KeepAmbient();
    UpdateMusic();
}

void SoundScheme::StartAmbient()
{
    if (RefuseOutsideGameFolder(mAmbientName, "ambient sound"))
        return;
    const std::string path = "sounds/ambient/" + mAmbientName;
    int id = -1;
    for (const auto& [cachedPath, cachedId] : mAmbientCache)
        if (cachedPath == path) {
            id = cachedId;
            break;
        }
    if (id < 0) {
        id = Mixer()->LoadSound(path);
        if (id < 0) {
            // Tried again next frame, as the name stays wanted.
            LogBadData(path, "the ambient sound cannot be loaded");
            return;
        }
        mAmbientCache.emplace_back(path, id);
    }
    std::shared_ptr<Kite::SoundInstance> sound = Mixer()->GetSoundInstance(id);
    if (!sound)
        return;
    mAmbientSound = sound;
    ApplyAmbientVolumes(*Devices(), *sound);
    // Play has to come between the two volume calls to start at the ambient level and not at that
    // of the effects.
    sound->Play(false, false);
    RestoreSfxVolume(*Devices());
}

void SoundScheme::KeepAmbient()
{
    if (mAmbientSound->IsPlaying()) {
        ApplyAmbientVolumes(*Devices(), *mAmbientSound);
        RestoreSfxVolume(*Devices());
        return;
    }
    // Ended: started again on the next frame.
    mAmbientSound->Release();
    mAmbientSound.reset();
}

void SoundScheme::FadeOutTracks(int keep)
{
    SDLMixerMusicInterface& music = *Music();
    for (SoundSchemeTrack& track : mTracks)
        if (track.id != keep && !track.bAmbient && music.IsPlaying(track.id)) {
            // Update's volume loop skips marked tracks; setting their volume each frame would work
            // against the fade.
            track.bFading = true;
            music.FadeOut(track.id, true, kTrackSpeed);
        }
}

void SoundScheme::UpdateMusic()
{
    SDLMixerMusicInterface& music = *Music();
    if (mPlayIndex == -1 && !mPlayList.empty()) {
        const int i = Kite::Rand() % static_cast<int>(mPlayList.size());
        mPlayIndex = i;
        const int index = FindTrack(mPlayList[static_cast<size_t>(i)], false);
        // mPlayIndex keeps the drawn place, so the silence lasts until that index is reset.
        if (index < 0) {
            FadeOutTracks(-1);
            return;
        }
        SoundSchemeTrack& track = mTracks[static_cast<size_t>(index)];
        // In the title screen a draw is made each frame, and this keeps the running track from
        // being started over.
        if (music.IsPlaying(track.id))
            return;
        FadeOutTracks(track.id);
        if (!music.IsPlaying(track.id)) {
            track.bFading = false;
            track.bPlayed = true;
            // Update sets the volume of playing tracks only, so a setting changed while this one
            // was stopped reaches it here.
            music.SetSongVolume(track.id, Devices()->GetMusicVolume());
            music.FadeIn(track.id, 0, kTrackSpeed, true);
        }
        return;
    }
    if (mPlayList.empty()) {
        FadeOutTracks(-1);
        return;
    }
    if (mPlayIndex < 0 || mPlayIndex >= static_cast<int>(mPlayList.size()))
        return;
    const int index = FindTrack(mPlayList[static_cast<size_t>(mPlayIndex)], false);
    if (index >= 0 && !music.IsPlaying(mTracks[static_cast<size_t>(index)].id))
        mPlayIndex = -1;
}
