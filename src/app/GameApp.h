#pragma once
#include "app/AppBase.h"

#include <memory>
#include <string>
#include <vector>

class SoundScheme;

namespace Kite {

class Board;
class McfFile;
class McfEffectsLibrary;

// The one application object (gApp, the same object as gAppBase).
class GameApp : public AppBase {
public:
    GameApp();
    ~GameApp() override;

    void Init() override;
    void Shutdown() override;
    void LostFocus() override;
    void GotFocus() override;
    void AltEnter();
    void LoadingProc();

    McfFile* GetScene(const std::string& name);
    Image* GetCachedImage(const std::string& path);
    void CreateBoard();

    // Sound playback by name: a level drawn between the two levels; with
    // stop set the sound of that name is released instead. False when the
    // sound cannot be loaded.
    bool PlaySound(const std::string& name, float lowLevel = 1.0f, float highLevel = 1.0f,
                   bool stop = false, bool loop = false);
    void StopAllSounds();

    void SaveSettings();

    std::unique_ptr<McfEffectsLibrary> mEffectsLibrary;
    std::vector<std::unique_ptr<McfFile>> mScenes;
    std::vector<std::unique_ptr<Image>> mImageCache;
    std::unique_ptr<Board> mBoard;
    std::unique_ptr<SoundScheme> mSoundScheme;
    float fEnvironmentVolume = 0.75f;
    float fVoiceVolume = 0.75f;
    float fSavedSfxVolume = 0.75f;
    std::vector<std::string> mSoundNames;
    std::vector<int> mSoundIds;
    // Names of the scenes GetScene is building right now.
    std::vector<std::string> mScenesUnderConstruction;
};

} // namespace Kite

extern Kite::GameApp* gApp;
extern Kite::McfFile* gNullScene;
