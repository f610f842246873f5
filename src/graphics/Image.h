#pragma once
#include <string>

namespace Kite {

// An image decoded on first use (placeholder until the graphics subsystem lands).
class Image {
public:
    explicit Image(const std::string& path) : mPath(path) {}
    virtual ~Image() = default;
    void ReleaseTexture() {}
    std::string mPath;
};

} // namespace Kite
