#pragma once
#include "base/Types.h"

#include <memory>
#include <string>

class DrawContext;

namespace Kite {

// The font interface of the drawing context. Metrics are in logical pixels.
class Font {
public:
    Font() = default;
    virtual ~Font() = default;

    virtual int GetAscent() { return mAscent; }
    virtual int GetAscentPadding() { return mAscentPadding; }
    virtual int GetDescent() { return mHeight - mAscent; }
    virtual int GetHeight() { return mHeight; }
    virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
    virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }
    virtual int StringWidth(const std::string&) { return 0; }
    virtual int CharWidth(unsigned char c) { return StringWidth(std::string(1, static_cast<char>(c))); }
    virtual int CharWidthKern(unsigned char c, unsigned char) { return CharWidth(c); }
    virtual void DrawString(DrawContext*, int, int, const std::string&, const Color&, const IntRect&) {}
    // A copy of the font; the base answers itself.
    virtual Font* Duplicate() { return this; }

    std::string mName;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

} // namespace Kite
