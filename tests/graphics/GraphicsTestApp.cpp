/*
 * Answers the questions the graphics code asks of an application from plain fields that a test can
 * change at any time. The constructor registers the object for strings, screen sizes and images,
 * and the destructor withdraws it, so its lifetime decides when the services are there. Images are
 * listed but not owned.
 */
#include "GraphicsTestApp.h"

#include "graphics/Image.h"

#include <algorithm>

GraphicsTestApp::GraphicsTestApp() { PlaceServices(true); }
GraphicsTestApp::~GraphicsTestApp() { PlaceServices(false); }

void GraphicsTestApp::PlaceServices(bool install)
{
    Kite::PlaceServices<StringSource, ScreenSizes, ImageSource>(this, install);
}

const std::string* GraphicsTestApp::FindString(const std::string& key) const { return StringTable::FindString(key); }
void GraphicsTestApp::SetString(const std::string& key, const std::string& value) { StringTable::SetString(key, value); }
const std::string& GraphicsTestApp::GetLanguage() const { return mLanguage; }

int GraphicsTestApp::LogicalWidth() const { return mWidth; }
int GraphicsTestApp::LogicalHeight() const { return mHeight; }
int GraphicsTestApp::WindowWidth() const { return mWindowWidth; }
int GraphicsTestApp::WindowHeight() const { return mWindowHeight; }
int GraphicsTestApp::GameWidth() const { return mWidth; }
int GraphicsTestApp::GameHeight() const { return mHeight; }
// A fixed value, independent of the logical size a test sets.
int GraphicsTestApp::GameWidthNoWidescreen() const { return 1024; }

ResourceRegistry* GraphicsTestApp::GetResources() { return mResources.get(); }
SDL_Renderer* GraphicsTestApp::GetImageRenderer() const { return mRenderer; }

Kite::Image* GraphicsTestApp::GetImage(const std::string& path)
{
    Kite::Image* image = Kite::NewImageForPath(mLanguage, path);
    // A path that yields no image returns null and is not listed.
    if (image)
        mImages.push_back(image);
    return image;
}

void GraphicsTestApp::ForgetImage(const Kite::Image* image)
{
    mImages.erase(std::remove(mImages.begin(), mImages.end(), image), mImages.end());
}

void GraphicsTestApp::ReleaseTextures()
{
    // Loops over a copy, so that a ForgetImage call during a release cannot invalidate the
    // iteration.
    for (Kite::Image* image : std::vector<Kite::Image*>(mImages))
        image->Release();
}
