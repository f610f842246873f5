#pragma once
#include <string>

namespace Pfx {

// A sprite shape of the particle library: the size of one animation frame,
// the number of frames and the file its image comes from. How the image is
// loaded is up to the application.
class AnimImage {
public:
    AnimImage() = default;
    virtual ~AnimImage() = default;
    AnimImage(const AnimImage&) = delete;
    AnimImage& operator=(const AnimImage&) = delete;

    virtual bool Load(const std::string& fileName) = 0;

    virtual float GetWidth() const { return fWidth; }
    virtual float GetHeight() const { return fHeight; }
    virtual float GetMaxRadius() const { return fMaxRadius; }
    virtual int GetFramesCount() const { return mFrames; }
    virtual int GetIndex() const { return mIndex; }
    virtual const std::string& GetFilename() const { return mFilename; }
    virtual const std::string& GetName() const { return mName; }
    // Works out the shape's radius from its image; nothing to do here.
    virtual void FindRadius() {}

    float fWidth = 0;
    float fHeight = 0;
    float fMaxRadius = 0;
    int mIndex = 0;
    int mFrames = 1;
    std::string mFilename;
    std::string mName;
};

} // namespace Pfx
