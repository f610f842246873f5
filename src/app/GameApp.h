#pragma once
#include "app/AppBase.h"
#include "base/AppShutdown.h"
#include "base/GameCursor.h"
#include "graphics/ImageCache.h"
#include "scene/EffectsLibrarySource.h"
#include "scene/PlayerNameSource.h"
#include "scene/SceneCache.h"
#include "script/ScriptSettings.h"
#include "sound/SoundDevices.h"
#include "sound/SoundPlayer.h"

#include <memory>
#include <string>
#include <vector>

class SoundScheme;

namespace Kite {

class Board;
class McfFile;
class McfEffectsLibrary;

// The one application object (gApp, the same object as gAppBase). While it
// exists it is also the installed scene cache, image cache, sound player,
// effect library, player name, script settings, cursor, shutdown and mixer of the
// layers below, and it installs the script bindings of the natives and the
// effect factory.
class GameApp : public AppBase,
                public SceneCache,
                public ImageCache,
                public SoundPlayer,
                public EffectsLibrarySource,
                public PlayerNameSource,
                public ScriptSettings,
                public GameCursor,
                public AppShutdown,
                public SoundDevices {
public:
    GameApp();
    ~GameApp() override;

    void Init() override;
    void Shutdown() override;
    void LostFocus() override;
    void GotFocus() override;
    void AltEnter();
    void LoadingProc();

    McfFile* GetScene(const std::string& name) override;
    void ClearUpdatedMarks() override;
    McfFile* FindCachedScene(const std::string& name) override;
    McfFile* AdoptScene(std::unique_ptr<McfFile> scene) override;
    Image* GetCachedImage(const std::string& path) override;
    McfEffectsLibrary* GetEffectsLibrary() override;
    std::string GetPlayerName() const override;
    // The Board's cursor of that name; nothing before the Board exists.
    void SetCursor(const std::string& name) override;
    void SetCursorObject(McfObject* object) override;
    void CreateBoard();
    // Reads "properties/resources.xml" into the resource list.
    bool LoadResourceList();

    // Sound playback by name: a level drawn between the two levels; with
    // stop set the sound of that name is released instead. False when the
    // sound cannot be loaded.
    bool PlaySound(const std::string& name, float lowLevel = 1.0f, float highLevel = 1.0f,
                   bool stop = false, bool loop = false) override;
    void StopAllSounds() override;

    // The mixer and its volumes (SoundDevices).
    SDLMixerMusicInterface* GetMusicInterface() override { return mMusicInterface.get(); }
    SDLMixerSoundManager* GetSoundManager() override { return mSoundManager.get(); }
    float GetMusicVolume() const override { return AppBase::GetMusicVolume(); }
    float GetEnvironmentVolume() const override { return fEnvironmentVolume; }
    float GetSavedSfxVolume() const override { return fSavedSfxVolume; }
    void SetSfxVolume(float volume) override { AppBase::SetSfxVolume(volume); }

    void SaveSettings();

    // The settings globals of the scripts (ScriptSettings).
    void PublishSettings() override;
    void PublishFrameGlobals() override;
    void ReadBackSettings() override;

    std::unique_ptr<McfEffectsLibrary> mEffectsLibrary;
    std::vector<std::unique_ptr<McfFile>> mScenes;
    std::vector<std::unique_ptr<Image>> mImageCache;
    // The path each image of mImageCache was asked for, backslashes as '/'.
    std::vector<std::string> mImageCachePaths;
    std::unique_ptr<Board> mBoard;
    std::unique_ptr<SoundScheme> mSoundScheme;
    float fEnvironmentVolume = 0.75f;
    float fVoiceVolume = 0.75f;
    float fSavedSfxVolume = 0.75f;
    std::vector<std::string> mSoundNames;
    std::vector<int> mSoundIds;
    // Names of the scenes GetScene is building right now.
    std::vector<std::string> mScenesUnderConstruction;

private:
    // Installs this object and the engine pieces it stands for as the
    // services of the layers below, or takes them back.
    void PlaceServices(bool install);
};

} // namespace Kite

extern Kite::GameApp* gApp;
