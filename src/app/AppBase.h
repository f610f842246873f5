#pragma once
#include "base/FrameRunner.h"
#include "base/ScreenSizes.h"
#include "base/StringSource.h"
#include "base/StringTable.h"
#include "base/UserFolder.h"
#include "graphics/ImageSource.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ResourceRegistry;
class SDLMixerMusicInterface;
class SDLMixerSoundManager;

namespace Kite {

class WidgetManager;
class Image;

// The application base: language, logical and window sizes, window mode,
// volumes, the string table, image creation by path and the per-user data
// folder. The one application object is a GameApp; gAppBase points to it.
// While it exists it is the installed string table, screen sizes, per-user
// folder, image source and frame runner of the layers below.
class AppBase : public StringTable,
                public StringSource,
                public ScreenSizes,
                public UserFolder,
                public ImageSource,
                public FrameRunner {
public:
    AppBase();
    virtual ~AppBase();
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;

    virtual void Init() {}
    virtual void Shutdown() { bQuit = true; }
    virtual void LostFocus();
    virtual void GotFocus();

    // One whole frame of the frame loop; false ends a modal wait.
    bool RunOneFrame() override;

    // Applies the window mode (desktop full screen or a window fitted to
    // display 0) and reads the window size back. The two integers are unused.
    void SwitchScreenMode(bool windowed, int unused1 = 1, int unused2 = 1);

    // String table (StringTable: LoadStrings, GetString, FindString,
    // SetString and mStrings).
    using StringTable::GetString;
    const std::string* FindString(const std::string& key) const override { return StringTable::FindString(key); }
    void SetString(const std::string& key, const std::string& value) override { StringTable::SetString(key, value); }
    const std::string& GetLanguage() const override { return mLanguage; }

    // Images made by path (listed in mImages until they are deleted).
    Image* GetImage(const std::string& path) override;
    void ReleaseTextures();
    ResourceRegistry* GetResources() override { return mResources.get(); }
    SDL_Renderer* GetImageRenderer() const override { return mRenderer; }
    void ForgetImage(const Image* image) override;

    int LogicalWidth() const override { return mWidth; }
    int LogicalHeight() const override { return mHeight; }
    int WindowWidth() const override { return mWindowWidth; }
    int WindowHeight() const override { return mWindowHeight; }
    int GameWidth() const override { return mGameWidth; }
    int GameHeight() const override { return mGameHeight; }
    int GameWidthNoWidescreen() const override { return mGameWidthNoWidescreen; }

    std::string GetUserDataFolder() const override;
    static std::string DefaultUserDataFolder();

    void SetMusicVolume(float v);
    void SetSfxVolume(float v);
    float GetMusicVolume() const { return fMusicVolume; }
    float GetSfxVolume() const { return fSfxVolume; }

    std::string mLanguage = "en";
    bool bWidescreen = true;
    bool bCustomCursors = true;
    float fMusicVolume = 1.0f;
    float fSfxVolume = 1.0f;
    SDL_Renderer* mRenderer = nullptr;
    bool bQuit = false;
    std::string mProdName;
    std::string mTitle;
    int mWidth = 1366, mHeight = 768;
    int mWindowWidth = 1366, mWindowHeight = 768;
    int mGameWidth = 1366, mGameHeight = 768, mGameWidthNoWidescreen = 1024;
    bool bWindowed = true;
    std::vector<std::pair<std::string, std::string>> mStrings;
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<ResourceRegistry> mResources;
    std::unique_ptr<SDLMixerMusicInterface> mMusicInterface;
    std::unique_ptr<SDLMixerSoundManager> mSoundManager;
    std::vector<Image*> mImages; // not owned; listed by GetImage, gone as they are deleted

private:
    // Installs this object as the services of the layers below, or takes
    // it back.
    void PlaceServices(bool install);
};

// The window rectangle for a logical w x h on a display of the given size:
// narrowed, then lowered to leave 100 pixels, centred; sizes at least 1.
SDL_Rect FitWindowToDisplay(int w, int h, int displayWidth, int displayHeight);

} // namespace Kite

extern Kite::AppBase* gAppBase;
