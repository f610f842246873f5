#pragma once
#include "graphics/Font.h"
#include "graphics/FontData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Kite {

class ImageSource;
class Image;

// A layer of the font data that is active for the font's point size and tags.
class ActiveFontLayer {
public:
    virtual ~ActiveFontLayer() = default;
    FontLayerData* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr; // the layer's image, or none when it cannot be drawn at this size
    bool mOwnsImage = false;
    std::array<IntRect, 256> mScaledCharImageRects{};
};

// A bitmap font built from a font descriptor: several layers may draw each
// character (shadow, outline, fill), each with its own offsets, colours and
// drawing order.
class ImageFont : public Font {
public:
    ImageFont(ImageSource* app, const std::string& descriptorPath);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;
    ImageFont& operator=(const ImageFont&) = delete;

    int StringWidth(const std::string& text) override;
    int CharWidth(unsigned char c) override { return CharWidthKern(c, 0); }
    int CharWidthKern(unsigned char c, unsigned char prev) override;
    void DrawString(DrawContext* dc, int x, int y, const std::string& text, const Color& color,
                    const IntRect& clip) override;
    Font* Duplicate() override;

    virtual void GenerateActiveLayers();
    // Draws one line with its baseline at y; optionally collects the glyph
    // rectangles and the width.
    virtual void DrawStringEx(DrawContext* dc, int x, int y, const std::string& text, const Color& color,
                              const IntRect* clip, std::vector<IntRect>* rects, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize() { return mFontData ? mFontData->mDefaultPointSize : 0; }
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    virtual std::string GetDefine(const std::string& name);
    virtual void Prepare();

    bool IsInitialized() const { return mFontData && mFontData->mInitialized; }

    FontData* mFontData = nullptr; // shared by the copies of this font
    int mPointSize = 0;
    std::vector<std::string> mTagVector;
    bool bActiveListValid = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> mActiveLayerList;
    double mScale = 1.0;

private:
    double LayerScale(const FontLayerData& layer) const;
};

} // namespace Kite
