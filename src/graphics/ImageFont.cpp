/*
 * Measures and draws text with a bitmap font whose characters are built from image layers.
 * GenerateActiveLayers gathers the layers that suit the current point size and tags; the setters
 * only mark that list stale, and Prepare rebuilds it before measuring or drawing. DrawStringEx
 * works in two passes: it places a record per character and active layer in a shared pool, sorted
 * by drawing order, then copies them out bucket by bucket. Copies of a font share its
 * reference-counted font data, while size, tags, scale and active list belong to each copy.
 */
#include "graphics/ImageFont.h"

#include "base/FileUtil.h"
#include "base/ScreenSizes.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"

#include <algorithm>

namespace Kite {

namespace {

// Glyph records of one DrawStringEx call: a fixed pool shared by all fonts,
// sorted into 256 order buckets.
struct GlyphRecord {
    // Null for a layer that is active but not at its native size; the drawing pass then copies
    // nothing.
    Image* image;
    int x, y;
    IntRect source;
    int drawMode;
    Color color;
    GlyphRecord* next;
};

constexpr int kGlyphPoolSize = 4096;
constexpr int kOrderBuckets = 256;

// Each bucket is a linked list through records; its tail pointer lets a glyph be appended without
// walking the list.
struct GlyphPool {
    std::array<GlyphRecord, kGlyphPoolSize> records;
    std::array<GlyphRecord*, kOrderBuckets> heads;
    std::array<GlyphRecord*, kOrderBuckets> tails;
    int used = 0;
};

GlyphPool& Pool()
{
    static GlyphPool pool;
    return pool;
}

// The product is computed in int, so it cannot wrap: mult 128, given 200 and add 20 give 25600 /
// 255 = 100, then 120. Sums above 255 are capped.
int TintChannel(uint8_t mult, uint8_t given, uint8_t add)
{
    return std::min(mult * given / 255 + add, 255);
}

} // namespace

// When the descriptor fails to load, GenerateActiveLayers returns at once, and the font measures 0
// and draws nothing.
ImageFont::ImageFont(ImageSource* app, const std::string& descriptorPath)
{
    mFontData = new FontData();
    mFontData->mRefCount = 1;
    mFontData->mApp = app;
    mFontData->mSourceFile = descriptorPath;
    mFontData->mCurrentLine.clear();
    mFontData->mInitialized = mFontData->LoadDescriptor(descriptorPath);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveLayers();
    bActiveListValid = true;
}

// The active list is not copied: bActiveListValid starts as false, so the copy builds its own list
// at its first Prepare.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mScale(other.mScale)
{
    if (mFontData)
        ++mFontData->mRefCount;
}

ImageFont::~ImageFont()
{
    // The active layers point into the font data, so they go before that data may be deleted.
    mActiveLayerList.clear();
    if (mFontData && --mFontData->mRefCount <= 0)
        delete mFontData;
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

double ImageFont::LayerScale(const FontLayerData& layer) const
{
    // A 24 point font using a layer made for 12 points gets 2.0 times mScale. A layer with point
    // size 0 follows mScale alone.
    double s = mScale;
    if (layer.mPointSize != 0)
        s *= static_cast<double>(mPointSize) / static_cast<double>(layer.mPointSize);
    return s;
}

void ImageFont::GenerateActiveLayers()
{
    if (!IsInitialized())
        return;
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    for (const auto& layerPtr : mFontData->mFontLayerList) {
        FontLayerData& layer = *layerPtr;
        if (mPointSize < layer.mMinPointSize)
            continue;
        // A maximum of -1 means no upper limit.
        if (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize)
            continue;
        // Every required tag must be set and no excluded one may be. The comparison is exact, and
        // AddTag stores upper case, so a tag added there matches only an upper-case layer tag.
        bool fits = std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), [&](const std::string& t) {
            return std::find(mTagVector.begin(), mTagVector.end(), t) != mTagVector.end();
        });
        fits = fits && std::none_of(mTagVector.begin(), mTagVector.end(), [&](const std::string& t) {
            return std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), t) != layer.mExcludedTags.end();
        });
        if (!fits)
            continue;

        auto active = std::make_unique<ActiveFontLayer>();
        active->mBaseFontLayer = &layer;
        // Only a layer at its native size gets an image and source rectangles. Any other still
        // counts for metrics and advances, but mScaledImage stays null and it is not drawn.
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize)) {
            active->mScaledImage = layer.mImage.get();
            for (int c = 0; c < 256; ++c)
                active->mScaledCharImageRects[static_cast<size_t>(c)] = layer.mCharData[static_cast<size_t>(c)].mImageRect;
        }
        mActiveLayerList.push_back(std::move(active));

        const double s = mScale;
        mAscent = std::max(mAscent, static_cast<int>(layer.mAscent * s));
        int layerHeight = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        mHeight = std::max(mHeight, static_cast<int>(layerHeight * s));
        int padding = static_cast<int>(layer.mAscentPadding * s);
        int spacing = static_cast<int>(layer.mLineSpacingOffset * s);
        // The first layer seeds both values. Starting from 0 instead, the minimum could never rise
        // above 0 and the maximum would lose a negative spacing.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? spacing : std::max(mLineSpacingOffset, spacing);
        first = false;
    }

    // Metrics are kept in logical pixels.
    float factor = 1.0f;
    const ScreenSizes* screen = ScreenSizes::Installed();
    // With a logical height of 600 and a window height of 1200 the factor is 0.5, and an ascent of
    // 21 becomes 10.
    if (mFontData->mApp && screen && screen->WindowHeight() > 0)
        factor = static_cast<float>(screen->LogicalHeight()) / static_cast<float>(screen->WindowHeight());
    mAscent = static_cast<int>(static_cast<float>(mAscent) * factor);
    mAscentPadding = static_cast<int>(static_cast<float>(mAscentPadding) * factor);
    mHeight = static_cast<int>(static_cast<float>(mHeight) * factor);
    mLineSpacingOffset = static_cast<int>(static_cast<float>(mLineSpacingOffset) * factor);
}

// Must run before mActiveLayerList is read. Several setter calls in a row cost one rebuild here.
void ImageFont::Prepare()
{
    if (!bActiveListValid) {
        GenerateActiveLayers();
        bActiveListValid = true;
    }
}

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    bActiveListValid = false;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    bActiveListValid = false;
}

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    // Stored in upper case, the form in which HasTag and RemoveTag search, so callers may use
    // either case.
    mTagVector.push_back(StringToUpper(tag));
    bActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (it == mTagVector.end())
        return false;
    mTagVector.erase(it);
    bActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag)) != mTagVector.end();
}

std::string ImageFont::GetDefine(const std::string& name)
{
    DataElement* element = mFontData ? mFontData->GetDefine(name) : nullptr;
    return element ? DescParser::ElementToString(*element) : std::string();
}

// Takes both characters unmapped and maps them here; prev 0 means that no character comes before.
// The widest layer decides, and the result is never below 0 because best starts there.
int ImageFont::CharWidthKern(unsigned char c, unsigned char prev)
{
    Prepare();
    if (!mFontData)
        return 0;
    c = mFontData->mCharMap[c];
    if (prev != 0)
        prev = mFontData->mCharMap[prev];
    int best = 0;
    for (const auto& active : mActiveLayerList) {
        const FontLayerData& layer = *active->mBaseFontLayer;
        const double s = LayerScale(layer);
        // Width and kerning are cut to whole pixels separately: at scale 1.5, width 7 and kerning
        // -1 give 10 - 1 = 9.
        int width = static_cast<int>(layer.mCharData[c].mWidth * s);
        int kerning = prev != 0 ? static_cast<int>(layer.mCharData[prev].mKerningOffsets[c] * s) : 0;
        best = std::max(best, width + kerning);
    }
    return best;
}

int ImageFont::StringWidth(const std::string& text)
{
    int width = 0;
    unsigned char prev = 0;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        width += CharWidthKern(c, prev);
        prev = c;
    }
    return width;
}

void ImageFont::DrawString(DrawContext* dc, int x, int y, const std::string& text, const Color& color,
                           const IntRect& clip)
{
    DrawStringEx(dc, x, y, text, color, &clip, nullptr, nullptr);
}

void ImageFont::DrawStringEx(DrawContext* dc, int x, int y, const std::string& text, const Color& color,
                             const IntRect*, std::vector<IntRect>* rects, int* width)
{
    GlyphPool& pool = Pool();
    // Resetting the lists and the count empties the pool; old records are overwritten as they are
    // reused.
    pool.heads.fill(nullptr);
    pool.tails.fill(nullptr);
    pool.used = 0;
    if (rects)
        rects->clear();
    if (!IsInitialized() || !dc) {
        if (width)
            *width = 0;
        return;
    }
    Prepare();
    dc->SetColorizeImages(true);

    const auto& charMap = mFontData->mCharMap;
    int penX = x;
    bool poolFull = false;
    for (size_t i = 0; i < text.size() && !poolFull; ++i) {
        const unsigned char c = charMap[static_cast<unsigned char>(text[i])];
        // The last character has no successor, and 0 switches its kerning off.
        const unsigned char next = i + 1 < text.size() ? charMap[static_cast<unsigned char>(text[i + 1])] : 0;
        int advanceEnd = penX;
        for (const auto& active : mActiveLayerList) {
            const FontLayerData& layer = *active->mBaseFontLayer;
            const FontCharData& ch = layer.mCharData[c];
            const double s = LayerScale(layer);
            int glyphX, glyphY, charWidth, kerning = next != 0 ? ch.mKerningOffsets[next] : 0;
            if (s == 1.0) {
                glyphX = penX + layer.mOffsetX + ch.mOffsetX;
                // The ascent lifts the glyph above the baseline and the offsets lower it: y 100,
                // ascent 20 and offsets 2 and 1 give 100 - 17 = 83.
                glyphY = y - (layer.mAscent - layer.mOffsetY - ch.mOffsetY);
                charWidth = ch.mWidth;
            } else {
                glyphX = penX + static_cast<int>((layer.mOffsetX + ch.mOffsetX) * s);
                glyphY = y - static_cast<int>((layer.mAscent - layer.mOffsetY - ch.mOffsetY) * s);
                charWidth = static_cast<int>(ch.mWidth * s);
                kerning = static_cast<int>(kerning * s);
            }
            Color tint(TintChannel(layer.mColorMult.r, color.r, layer.mColorAdd.r),
                       TintChannel(layer.mColorMult.g, color.g, layer.mColorAdd.g),
                       TintChannel(layer.mColorMult.b, color.b, layer.mColorAdd.b),
                       TintChannel(layer.mColorMult.a, color.a, layer.mColorAdd.a));
            // Orders from -128 to 127 map to buckets 0 to 255, so a sum of 3 lands in bucket 131.
            // Sums outside that range share the first or last bucket.
            int bucket = std::clamp(layer.mBaseOrder + ch.mOrder + 128, 0, kOrderBuckets - 1);
            // Once the pool is used up the rest of the text is dropped, and the reported width
            // covers only what was recorded.
            if (pool.used >= kGlyphPoolSize) {
                poolFull = true;
                break;
            }
            GlyphRecord& record = pool.records[static_cast<size_t>(pool.used++)];
            // The link must be reset to null, since a reused record may still point to a glyph of
            // an earlier call.
            record = GlyphRecord{active->mScaledImage, glyphX, glyphY, active->mScaledCharImageRects[c],
                                 layer.mDrawMode, tint, nullptr};
            if (pool.tails[static_cast<size_t>(bucket)])
                pool.tails[static_cast<size_t>(bucket)]->next = &record;
            else
                pool.heads[static_cast<size_t>(bucket)] = &record;
            pool.tails[static_cast<size_t>(bucket)] = &record;
            if (rects)
                rects->push_back(IntRect{glyphX, glyphY, record.source.width, record.source.height});
            // The layer reaching furthest sets the advance. As advanceEnd starts at penX, negative
            // kerning cannot move the pen left.
            advanceEnd = std::max(advanceEnd, penX + kerning + charWidth);
        }
        // A character whose layers were recorded only in part still
        // advances by those it got.
        penX = advanceEnd;
    }
    if (width)
        *width = penX - x;

    const Color callerColor = dc->GetColor();
    // Low orders come first, so a shadow layer with a lower order lies beneath the fill of the
    // neighbouring characters too. Within a bucket, glyphs keep the order of the text and then of
    // the layers.
    for (GlyphRecord* head : pool.heads) {
        for (GlyphRecord* record = head; record; record = record->next) {
            // A mode of -1 sets nothing. The reset to 0 after each record keeps one glyph's mode
            // from reaching the next.
            if (record->drawMode != -1)
                dc->SetDrawMode(record->drawMode);
            if (record->image) {
                dc->SetColor(record->color);
                IntRect dest{record->x, record->y, record->source.width, record->source.height};
                dc->CopyImage(record->image, dest, record->source);
            }
            dc->SetDrawMode(0);
        }
    }
    dc->SetColor(callerColor);
    dc->SetColorizeImages(false);
}

} // namespace Kite
