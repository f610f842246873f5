#pragma once
#include "base/ScreenSizes.h"
#include "base/StringSource.h"
#include "base/StringTable.h"
#include "graphics/ImageSource.h"
#include "graphics/ResourceRegistry.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

// What the graphics ask of the application, answered by the test: a string
// table and language, the logical and window sizes, images by path with
// their list, the resource list and the renderer of memory images. It is
// installed while it exists.
class GraphicsTestApp : public Kite::StringTable,
                        public Kite::StringSource,
                        public Kite::ScreenSizes,
                        public Kite::ImageSource {
public:
    GraphicsTestApp();
    ~GraphicsTestApp() override;

    using StringTable::GetString;
    const std::string* FindString(const std::string& key) const override;
    void SetString(const std::string& key, const std::string& value) override;
    const std::string& GetLanguage() const override;

    // The game size is the logical size.
    int LogicalWidth() const override;
    int LogicalHeight() const override;
    int WindowWidth() const override;
    int WindowHeight() const override;
    int GameWidth() const override;
    int GameHeight() const override;
    int GameWidthNoWidescreen() const override;

    Kite::Image* GetImage(const std::string& path) override;
    ResourceRegistry* GetResources() override;
    SDL_Renderer* GetImageRenderer() const override;
    void ForgetImage(const Kite::Image* image) override;
    void ReleaseTextures();

    std::string mLanguage = "en";
    int mWidth = 1366, mHeight = 768;
    int mWindowWidth = 1366, mWindowHeight = 768;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<ResourceRegistry> mResources = std::make_unique<ResourceRegistry>();
    std::vector<Kite::Image*> mImages; // not owned

private:
    void PlaceServices(bool install);
};
