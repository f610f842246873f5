/*
 * Builds the application object, installs it as the services of the layers below, and keeps the
 * scenes, images and effects library they share. The constructor reads strings, sizes and stored
 * settings and starts Lua; Init then loads resources and makes the Board, Shutdown saves and
 * raises the quit flag, and the destructor takes things down in order of dependency. Scene and
 * image lookups search a list first, load on a miss and keep what loaded. SaveSettings writes the
 * same keys the constructor reads, so the two must change together.
 */
#include "app/GameApp.h"

#include "app/Board.h"
#include "app/WidgetManager.h"
#include "base/FileUtil.h"
#include "base/PlatformExtras.h"
#include "base/ValueStore.h"
#include "effects/EffectFactory.h"
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/StartupFonts.h"
#include "base/SoundEvents.h"
#include "effects/GameStory.h"
#include "game/GameMenu.h"
#include "game/NativeGameAccess.h"
#include "game/Player.h"
#include "menu/Dialogs.h"
#include "menu/Intro.h"
#include "menu/MainMenu.h"
#include "menu/SoundScheme.h"
#include "natives/RunningGameAccess.h"
#include "natives/SceneBindings.h"
#include "scene/CutScene.h"
#include "scene/EffectMaker.h"
#include "scene/McfEffectsLibrary.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "script/ScriptBindings.h"
#include "video/VideoLibrary.h"

#include <algorithm>
#include <cmath>

// Set early in the constructor, and cleared by the destructor only if it still points at the
// object being destroyed.
Kite::GameApp* gApp = nullptr;

namespace Kite {

namespace {
// A configured size that is missing, not a number or not positive counts
// as absent.
int ConfiguredSize(const AppBase& app, const char* key)
{
    // ParseInt yields 0 for text that starts with no digit, so "abc" ends as 0 and "-5" is turned
    // into 0, while "1024px" still reads as 1024.
    int v = ParseInt(app.GetString(key));
    return v > 0 ? v : 0;
}

// A stored volume; one that is not finite or lies outside 0..1 reads as the
// default. A missing one reads as 0, as it was saved.
float SettingsVolume(const ValueStore& settings, const char* name, float fallback)
{
    const float v = settings.ReadNumber(name);
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f ? v : fallback;
}
} // namespace

GameApp::GameApp()
{
    StartVideoLibrary(1);
    gApp = this;
    // From here on the layers below can reach this object, although its strings, sizes and
    // settings are still to be filled in.
    PlaceServices(true);
    // Cut-scenes, overlays and VIDEO_ objects play through the cut-scene
    // player; they and the story-following effects see the running game.
    SetCutSceneMaker([](const std::string& name, bool canSkip, bool inScene, bool loop,
                        bool startPlaying) -> CutScene* {
        // The lambda captures nothing and reads gApp when it is called. Nothing here keeps the new
        // Intro, so it is in the caller's hands.
        return new Intro(gApp, name, canSkip, inScene, loop, startPlaying);
    });
    SetVideoScreensQuery([]() -> VideoScreens* { return RunningGame(); });
    SetGameStoryQuery([]() -> GameStory* { return RunningGame(); });
    bWindowed = false;

    LoadStrings("default.xml");
    mLanguage = "en";
    std::string locale = GetString("LOCALE");
    if (!locale.empty())
        mLanguage = locale;
    // The language names the folder, so it has to be settled by default.xml first; with no LOCALE
    // entry this opens "en/lang.xml".
    LoadStrings(mLanguage + "/lang.xml");

    mGameWidth = ConfiguredSize(*this, "GAMEWIDTH");
    mGameWidthNoWidescreen = ConfiguredSize(*this, "GAMEWIDTHNOWIDESCREEN");
    mGameHeight = ConfiguredSize(*this, "GAMEHEIGHT");
    // The three sizes are replaced as a set: one unusable entry discards the other two as well, so
    // configured and built-in sizes are not mixed.
    if (!mGameWidth || !mGameWidthNoWidescreen || !mGameHeight) {
        mGameWidth = 1366;
        mGameWidthNoWidescreen = 1024;
        mGameHeight = 768;
    }
    mTitle = GetString("GAME_TITLE");
    mProdName = GetString("PROD_NAME");
    // The comparison is exact, so "off" in lower case leaves custom cursors on. A usable settings
    // store overrides this default below.
    bCustomCursors = GetString("CUSTOM_CURSOR_DEFAULT") != "OFF";
    fEnvironmentVolume = fVoiceVolume = 0.75f;

    ValueStore settings;
    // A damaged store of which no entry could be read is no store: the first
    // start's defaults stay, rather than silence saved again at exit.
    const bool loaded = settings.Load("settings");
    const bool nothingRead = settings.Strings().empty() && settings.Numbers().empty();
    // A damaged store that still gave some entry is used; only one that gave none is passed over.
    if (loaded && !(settings.Damaged() && nothingRead)) {
        SetMusicVolume(SettingsVolume(settings, "MUSIC", GetMusicVolume()));
        SetSfxVolume(SettingsVolume(settings, "SFX", GetSfxVolume()));
        fEnvironmentVolume = SettingsVolume(settings, "ENVIRONMENT", fEnvironmentVolume);
        fVoiceVolume = SettingsVolume(settings, "VOICE", fVoiceVolume);
        bWidescreen = settings.ReadNumber("WIDESCREEN") > 0;
        bCustomCursors = settings.ReadNumber("CUSTOMCURSORS") > 0;
        // Stored the other way round from bWindowed. A missing entry reads as 0, which means a
        // windowed start.
        bWindowed = !(settings.ReadNumber("FULLSCREEN") > 0);
    }

    // Comes after the settings are read, because the scripts are given these values when the Lua
    // state is made.
    InitLua();
    InstallDialogs();

    // Both modes share one height: the built-in sizes give 1366 by 768 with widescreen and 1024 by
    // 768 without.
    mWidth = bWidescreen ? mGameWidth : mGameWidthNoWidescreen;
    mHeight = mGameHeight;
    fSavedSfxVolume = 0.75f;
}

GameApp::~GameApp()
{
    // The Board and the sound scheme hold scenes and images of the caches,
    // so they go first.
    if (mBoard) {
        // The manager holds only a raw pointer, so the Board leaves its list before it is
        // destroyed; the other order would leave the list pointing at freed memory.
        mWidgetManager->RemoveWidget(mBoard.get());
        mBoard.reset();
    }
    SoundEvents::Uninstall(mSoundScheme.get());
    mSoundScheme.reset();
    // Moved out first, so a lookup made while the scenes are being destroyed finds mScenes empty
    // instead of entries already freed.
    std::vector<std::unique_ptr<McfFile>> scenes = std::move(mScenes);
    scenes.clear();
    // GetCachedImage hands out raw pointers into this cache, so the images go only after the
    // scenes that may hold them.
    mImageCache.clear();
    mImageCachePaths.clear();
    StopAllSounds();
    ShutdownVideoLibrary();
    SetCutSceneMaker(nullptr);
    SetVideoScreensQuery(nullptr);
    SetGameStoryQuery(nullptr);
    delete gNullScene;
    gNullScene = nullptr;
    CloseLua();
    mEffectsLibrary.reset();
    ShutdownSystemCursors();
    if (gApp == this)
        gApp = nullptr;
    // Withdrawn last, so code run by the teardown above still finds the services installed.
    PlaceServices(false);
}

void GameApp::PlaceServices(bool install)
{
    // Each type listed here is a base of GameApp, so this object serves for all of them; the three
    // services below are separate objects. One list handles both directions, so a service added
    // here is also taken back.
    Kite::PlaceServices<SceneCache, ImageCache, SoundPlayer, EffectsLibrarySource, PlayerNameSource, ScriptSettings,
                        GameCursor, AppShutdown, SoundDevices>(this, install);
    PlaceService<ScriptBindings>(&SceneScriptBindings(), install);
    PlaceService<EffectMaker>(&EffectFactory(), install);
    PlaceService<RunningGameAccess>(&NativeGameAccess(), install);
}

bool GameApp::LoadResourceList() { return mResources->LoadXml("properties/resources.xml"); }

void GameApp::Init()
{
    // Compares widths instead of reading the flag, so two equal configured widths publish 0 even
    // with widescreen on.
    if (IsLuaReady())
        SetLuaNumber("PARAM_WIDESCREEN", mWidth != mGameWidthNoWidescreen ? 1 : 0);
    LoadResourceList();
    LoadInitFonts();
    FetchEffectImages();
    FetchSplashImage();
    // Has to exist before CreateBoard, which passes its raw pointer on to the Board.
    mSoundScheme = std::make_unique<SoundScheme>();
    SoundEvents::Install(mSoundScheme.get());
    CreateBoard();
}

void GameApp::CreateBoard()
{
    mBoard = std::make_unique<Board>(this);
    mBoard->SetSoundScheme(mSoundScheme.get());
    mBoard->SetCursor("cursor");
    // Sized before it joins the widget list, so its first Update or Draw comes with the full
    // screen size already set.
    mBoard->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mBoard.get());
}

void GameApp::Shutdown()
{
    double survey = 0;
    // A script asks for the survey page by leaving a non-zero SURVEY global. Without a Lua state
    // there is nothing to ask.
    if (IsLuaReady() && GetLuaNumber("SURVEY", survey) && survey != 0)
        OpenWithShell("survey.url");
    SaveSettings();
    if (mBoard)
        mBoard->SaveProfileAtExit();
    // Only raises the flag: the Board and the caches stay alive until the destructor, since the
    // current frame still has to finish.
    bQuit = true;
}

void GameApp::LostFocus()
{
    AppBase::LostFocus();
    // The test lets a focus change that comes before CreateBoard pass without a Board to pause.
    if (mBoard)
        mBoard->SetPaused(true);
}

void GameApp::GotFocus()
{
    AppBase::GotFocus();
    if (mBoard)
        mBoard->SetPaused(false);
}

void GameApp::AltEnter() { CallLuaFunction("altenter"); }

void GameApp::LoadingProc() { FetchEffectImages(); }

// Finds a scene by name, ignoring case, or builds it. Only a scene that loaded is cached, so a
// name that failed is tried again on the next request. On failure the caller gets the shared null
// scene with bLoaded false, so it should test that flag, not the pointer.
McfFile* GameApp::GetScene(const std::string& name)
{
    for (const auto& scene : mScenes)
        if (CompareNoCase(scene->mName, name) == 0)
            return scene.get();
    // A scene that nests itself, directly or through others, gets the empty
    // scene while it is still being built instead of building itself again.
    bool underConstruction = false;
    for (const std::string& building : mScenesUnderConstruction)
        if (CompareNoCase(building, name) == 0)
            underConstruction = true;
    if (!underConstruction) {
        // The name is listed just while the constructor runs. If scene A nests B and B nests A,
        // the inner request for A finds it listed and gets the null scene; B then completes, and
        // after it A.
        mScenesUnderConstruction.push_back(name);
        auto scene = std::make_unique<McfFile>(name, false);
        mScenesUnderConstruction.pop_back();
        if (scene->bLoaded) {
            // Nested scenes are added before their parent and may make the vector grow, but each
            // scene stays at its address behind its unique_ptr, so pointers given out earlier
            // remain valid.
            mScenes.push_back(std::move(scene));
            return mScenes.back().get();
        }
    }
    McfFile* null = GetNullScene();
    // The null scene is shared, so the flag is lowered on each miss, whatever an earlier user left
    // in it.
    null->bLoaded = false;
    return null;
}

McfFile* GameApp::FindCachedScene(const std::string& name)
{
    // Matches case exactly, unlike GetScene, and never loads; null just means that no scene of
    // this spelling is cached.
    for (const auto& scene : mScenes)
        if (scene->mName == name)
            return scene.get();
    return nullptr;
}

// Takes ownership without looking for a namesake. Lookups return the first match in the list, so
// an older scene of the same name is still the one found.
McfFile* GameApp::AdoptScene(std::unique_ptr<McfFile> scene)
{
    if (!scene)
        return nullptr;
    mScenes.push_back(std::move(scene));
    return mScenes.back().get();
}

Image* GameApp::GetCachedImage(const std::string& path)
{
    // Compared by the path asked for, not the file found: a localised image
    // resolves to another folder than the one named.
    std::string asked = path;
    std::replace(asked.begin(), asked.end(), '\\', '/');
    // The two vectors run in parallel: entry i of one belongs to entry i of the other, and both
    // grow together below. Case and slash direction are ignored, so "Art\Cat" and "art/cat" share
    // one entry.
    for (size_t i = 0; i < mImageCache.size() && i < mImageCachePaths.size(); ++i)
        if (CompareNoCase(mImageCachePaths[i], asked) == 0)
            return mImageCache[i].get();
    Image* image = GetImage(path);
    if (!image)
        return nullptr;
    // The cache owns the image from here on and callers only borrow it. A failed load is not
    // recorded, so it is tried again next time.
    mImageCache.emplace_back(image);
    mImageCachePaths.push_back(std::move(asked));
    return image;
}

McfEffectsLibrary* GameApp::GetEffectsLibrary()
{
    // Built on the first request and then kept, so later calls do not read the file again.
    if (!mEffectsLibrary) {
        mEffectsLibrary = std::make_unique<McfEffectsLibrary>();
        mEffectsLibrary->Load("data/particles/data.xml");
    }
    return mEffectsLibrary.get();
}

void GameApp::ClearUpdatedMarks()
{
    // The null scene is not in this list, so its mark is left as it is.
    for (const auto& scene : mScenes)
        scene->bUpdated = false;
}

std::string GameApp::GetPlayerName() const { return CurrentPlayerName(); }

void GameApp::SetCursor(const std::string& name)
{
    if (mBoard)
        mBoard->SetCursor(name);
}

void GameApp::SetCursorObject(McfObject* object)
{
    if (mBoard)
        mBoard->SetCursorObject(object);
}

void GameApp::SaveSettings()
{
    ValueStore store;
    store.WriteNumber("MUSIC", GetMusicVolume());
    store.WriteNumber("SFX", GetSfxVolume());
    store.WriteNumber("ENVIRONMENT", fEnvironmentVolume);
    store.WriteNumber("VOICE", fVoiceVolume);
    store.WriteFlag("WIDESCREEN", bWidescreen);
    store.WriteFlag("CUSTOMCURSORS", bCustomCursors);
    store.WriteFlag("FULLSCREEN", !bWindowed);
    store.Save("settings");
}

} // namespace Kite
