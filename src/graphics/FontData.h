#pragma once
#include "base/Types.h"
#include "graphics/DescParser.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kite {

class ImageSource;
class Image;
class FontData;

// One character of a layer.
struct FontCharData {
    IntRect mImageRect;             // in the layer image
    int mOffsetX = 0, mOffsetY = 0; // drawing offset
    std::array<int8_t, 256> mKerningOffsets{}; // by the character that follows
    int mWidth = 0;                 // the advance
    int mOrder = 0;
};

// One layer of a font: an image of glyphs, its per-character rectangles and
// metrics, colours, offsets and the conditions under which it is active.
class FontLayerData {
public:
    explicit FontLayerData(FontData* owner);
    // A copy of another layer without its image.
    FontLayerData(FontData* owner, const FontLayerData& source);
    ~FontLayerData();
    FontLayerData(const FontLayerData&) = delete;
    FontLayerData& operator=(const FontLayerData&) = delete;

    FontCharData& GetCharData(unsigned char c) { return mCharData[c]; }
    const FontCharData& GetCharData(unsigned char c) const { return mCharData[c]; }

    FontData* mFontData;
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    std::array<FontCharData, 256> mCharData{};
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    std::unique_ptr<Image> mImage;
    int mDrawMode = -1;
    int mOffsetX = 0, mOffsetY = 0;
    int mSpacing = 1;
    int mMinPointSize = -1, mMaxPointSize = -1;
    int mPointSize = 0;
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mDefaultHeight = 0; // the glyph extent: tallest rectangle plus its offset
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

// What a font descriptor builds: the layers, the character map and the
// default point size. Shared by the copies of an ImageFont.
class FontData : public DescParser {
public:
    FontData();
    ~FontData() override;

    bool HandleCommand(const ListDataElement& params) override;

    FontLayerData* DataToLayer(const DataElement& element);
    bool DataToColor(const DataElement& element, Color& out);
    FontLayerData* FindLayer(const std::string& name);

    bool mInitialized = false;
    int mRefCount = 0;
    ImageSource* mApp = nullptr; // where the layer images come from
    int mDefaultPointSize = 0;
    std::array<unsigned char, 256> mCharMap{};
    std::vector<std::unique_ptr<FontLayerData>> mFontLayerList;
    std::map<std::string, FontLayerData*> mFontLayerMap;
    std::string mSourceFile;
};

} // namespace Kite
