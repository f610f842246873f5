/*
 * Carries out the commands of a font descriptor, building up layers, a character map and named
 * values. HandleCommand receives one command as a list, checks the argument count, converts the
 * arguments and stores the result in the font or in the layer it names. Layers are owned by a
 * list, while a map of upper-case names points into it, so a layer must be created before other
 * commands can refer to it. Order matters elsewhere too: a layer needs its image before its image
 * map, and definitions keep the value that was current when they were made.
 */
#include "graphics/FontData.h"

#include "base/FileUtil.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"

#include <algorithm>

namespace Kite {

namespace {
const char* const kTypeError = "Invalid Paramater Type";
const char* const kSizeMismatch = "List Size Mismatch";

// The unsigned type keeps bytes above 127 usable as indexes into the 256-entry tables. Callers
// check that the text is not empty.
inline unsigned char Byte(const std::string& text) { return static_cast<unsigned char>(text[0]); }

// Maps 0 to 1 onto 0 to 255, cutting off the fraction, so 0.5 gives 127. The limits are tested on
// the double because converting one that does not fit an int is undefined.
int ClampChannel(double value)
{
    double scaled = value * 255.0;
    if (!(scaled > 0)) // also catches a value that is not a number
        return 0;
    if (scaled >= 255)
        return 255;
    return static_cast<int>(scaled);
}
} // namespace

FontLayerData::FontLayerData(FontData* owner) : mFontData(owner) {}

// The members are listed by hand because the image has a single owner and cannot be copied; a new
// field has to be added here as well. The heights are copied although the image is not, and the
// copy belongs to the given owner.
FontLayerData::FontLayerData(FontData* owner, const FontLayerData& source)
    : mFontData(owner), mRequiredTags(source.mRequiredTags), mExcludedTags(source.mExcludedTags),
      mCharData(source.mCharData), mColorMult(source.mColorMult), mColorAdd(source.mColorAdd),
      mDrawMode(source.mDrawMode), mOffsetX(source.mOffsetX), mOffsetY(source.mOffsetY),
      mSpacing(source.mSpacing), mMinPointSize(source.mMinPointSize), mMaxPointSize(source.mMaxPointSize),
      mPointSize(source.mPointSize), mAscent(source.mAscent), mAscentPadding(source.mAscentPadding),
      mHeight(source.mHeight), mDefaultHeight(source.mDefaultHeight),
      mLineSpacingOffset(source.mLineSpacingOffset), mBaseOrder(source.mBaseOrder)
{
}

// Defined here, where Image is a complete type, since the layer deletes its image through a
// unique_ptr.
FontLayerData::~FontLayerData() = default;

FontData::FontData()
{
    // Each character stands for itself until SetCharMap changes it. The counter is an int because
    // an unsigned char could not reach 256.
    for (int i = 0; i < 256; ++i)
        mCharMap[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
}

FontData::~FontData() = default;

// Names are stored in upper case, so the lookup ignores case. The pointer stays owned by the layer
// list.
FontLayerData* FontData::FindLayer(const std::string& name)
{
    auto it = mFontLayerMap.find(StringToUpper(name));
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

FontLayerData* FontData::DataToLayer(const DataElement& element)
{
    // A list cannot name a layer and must be turned away before the cast below. An unknown name is
    // reported here, and the callers add their own type error for a null result.
    if (element.mIsList)
        return nullptr;
    FontLayerData* layer = FindLayer(static_cast<const SingleDataElement&>(element).mString);
    if (!layer)
        Error("Undefined Layer");
    return layer;
}

// Accepts a list of four numbers from 0 to 1 or one packed integer. The output is left untouched
// when the conversion fails.
bool FontData::DataToColor(const DataElement& element, Color& out)
{
    if (element.mIsList) {
        std::vector<double> values;
        if (!DataToDoubleVector(element, values) || values.size() != 4)
            return false;
        out = Color(ClampChannel(values[0]), ClampChannel(values[1]), ClampChannel(values[2]),
                    ClampChannel(values[3]));
        return true;
    }
    int packed = 0;
    if (!DataToInt(element, packed))
        return false;
    // Shifting is done unsigned, so a negative number yields its plain bytes. The lowest byte is
    // the first channel: 0x04030201 becomes Color(1, 2, 3, 4), and -1 gives 255 four times.
    uint32_t word = static_cast<uint32_t>(packed);
    out = Color(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                static_cast<int>((word >> 16) & 0xFF), static_cast<int>(word >> 24));
    return true;
}

// Compares the command name, ignoring case, with one block after another, and each matching block
// returns. The list must not be empty and must start with a single element, because that element
// is cast without a test.
bool FontData::HandleCommand(const ListDataElement& params)
{
    const auto& p = params.mElementVector;
    const std::string command = static_cast<const SingleDataElement&>(*p[0]).mString;
    // The count includes the command name, so an expected 3 means two arguments.
    const size_t count = p.size();
    auto is = [&](const char* name) { return CompareNoCase(command, name) == 0; };
    auto wrongCount = [&](size_t expected) { return count != expected; };
    auto typeError = [&]() { return Error(kTypeError); };

    // The layer argument of the Layer... commands.
    auto layerArg = [&](size_t expected, FontLayerData*& layer) {
        // The count is tested first because the next step reads p[1].
        if (wrongCount(expected))
            return Error("Invalid Number of Parameters");
        layer = DataToLayer(*p[1]);
        if (!layer)
            return typeError();
        return true;
    };
    auto intArg = [&](const DataElement& element, int& out) { return DataToInt(element, out); };

    if (is("Define")) {
        if (wrongCount(3))
            return Error("Invalid Number of Parameters");
        if (p[1]->mIsList)
            return typeError();
        const std::string& name = static_cast<const SingleDataElement&>(*p[1]).mString;
        if (IsImmediate(name))
            return typeError();
        // The new name gets a value of its own: a list goes through ResolveList, a name that is
        // already defined is replaced by a duplicate of its value, and other text is kept as it
        // stands. Defining a name again replaces the old value.
        std::unique_ptr<DataElement> value;
        if (p[2]->mIsList) {
            value = ResolveList(static_cast<const ListDataElement&>(*p[2]));
            if (!value)
                return typeError();
        } else if (DataElement* other = GetDefine(static_cast<const SingleDataElement&>(*p[2]).mString)) {
            value = other->Duplicate();
        } else {
            value = p[2]->Duplicate();
        }
        mDefineMap[StringToUpper(name)] = std::move(value);
        return true;
    }
    if (is("CreateHorzSpanRectList")) {
        if (wrongCount(4))
            return Error("Invalid Number of Parameters");
        std::vector<int> rect, widths;
        if (p[1]->mIsList || !DataToIntVector(*p[2], rect) || rect.size() != 4 || !DataToIntVector(*p[3], widths))
            return typeError();
        auto list = std::make_unique<ListDataElement>();
        // Cuts a horizontal strip into rectangles side by side, sharing the top and height of the
        // given one. From (10, 5, w, 20) with widths 8 and 6 come (10, 5, 8, 20) and (18, 5, 6,
        // 20); the strip's own width w is not used.
        int x = rect[0];
        for (int width : widths) {
            auto r = std::make_unique<ListDataElement>();
            for (int v : {x, rect[1], width, rect[3]})
                r->mElementVector.push_back(std::make_unique<SingleDataElement>(FormatString("%d", v)));
            list->mElementVector.push_back(std::move(r));
            // Adding as unsigned wraps on overflow, where a signed addition would be undefined.
            x = static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(width));
        }
        mDefineMap[StringToUpper(static_cast<const SingleDataElement&>(*p[1]).mString)] = std::move(list);
        return true;
    }
    if (is("SetDefaultPointSize")) {
        if (wrongCount(2))
            return Error("Invalid Number of Parameters");
        if (!intArg(*p[1], mDefaultPointSize))
            return typeError();
        return true;
    }
    if (is("SetCharMap")) {
        if (wrongCount(3))
            return Error("Invalid Number of Parameters");
        std::vector<std::string> from, to;
        if (!DataToStringVector(*p[1], from) || !DataToStringVector(*p[2], to))
            return typeError();
        if (from.size() != to.size())
            return Error(kSizeMismatch);
        // A bad pair does not stop the loop: the good pairs take effect, and the type error
        // follows at the end. The pair "a" and "A" sets entry 97 to 65.
        bool ok = true;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i].size() == 1 && to[i].size() == 1)
                mCharMap[Byte(from[i])] = Byte(to[i]);
            else
                ok = false;
        }
        return ok ? true : typeError();
    }
    if (is("CreateLayer") || is("CreateLayerFrom")) {
        const bool copy = is("CreateLayerFrom");
        if (wrongCount(copy ? 3 : 2))
            return Error("Invalid Number of Parameters");
        if (p[1]->mIsList)
            return typeError();
        // The source is looked up before anything is added, so an unknown one leaves the layer
        // list unchanged.
        FontLayerData* source = nullptr;
        if (copy) {
            source = DataToLayer(*p[2]);
            if (!source)
                return typeError();
        }
        auto layer = source ? std::make_unique<FontLayerData>(this, *source) : std::make_unique<FontLayerData>(this);
        // The raw pointer is taken before the move and stays valid as the list grows, since the
        // list moves the owning pointers and not the layers.
        FontLayerData* added = layer.get();
        mFontLayerList.push_back(std::move(layer));
        std::string name = StringToUpper(static_cast<const SingleDataElement&>(*p[1]).mString);
        // With a duplicate name the map keeps the earlier layer, so later commands using that name
        // reach that one. The command still succeeds.
        if (mFontLayerMap.count(name))
            Error("Layer Already Exists"); // the layer stays, without a name
        else
            mFontLayerMap[name] = added;
        return true;
    }

    FontLayerData* layer = nullptr;
    if (is("LayerRequireTags") || is("LayerExcludeTags")) {
        if (!layerArg(3, layer))
            return false;
        std::vector<std::string> tags;
        if (!DataToStringVector(*p[2], tags))
            return typeError();
        // Tags are added to those already present, including those a copied layer brought along.
        auto& target = is("LayerRequireTags") ? layer->mRequiredTags : layer->mExcludedTags;
        for (const std::string& tag : tags)
            target.push_back(StringToUpper(tag));
        return true;
    }
    if (is("LayerPointRange")) {
        if (!layerArg(4, layer))
            return false;
        // Both limits are converted before either is stored, so a bad second one does not leave
        // half a range.
        int lo = 0, hi = 0;
        if (!intArg(*p[2], lo) || !intArg(*p[3], hi))
            return typeError();
        layer->mMinPointSize = lo;
        layer->mMaxPointSize = hi;
        return true;
    }
    // Commands that set one integer of the layer.
    struct IntSetter {
        const char* name;
        int FontLayerData::*field;
    };
    // Each row ties a command name to the field it sets, so another integer setting needs just a
    // row here.
    static const IntSetter kIntSetters[] = {
        {"LayerSetPointSize", &FontLayerData::mPointSize},
        {"LayerSetAscent", &FontLayerData::mAscent},
        {"LayerSetAscentPadding", &FontLayerData::mAscentPadding},
        {"LayerSetLineSpacingOffset", &FontLayerData::mLineSpacingOffset},
        {"LayerSetSpacing", &FontLayerData::mSpacing},
        {"LayerSetBaseOrder", &FontLayerData::mBaseOrder},
    };
    for (const IntSetter& setter : kIntSetters) {
        if (!is(setter.name))
            continue;
        if (!layerArg(3, layer))
            return false;
        int value = 0;
        if (!intArg(*p[2], value))
            return typeError();
        layer->*setter.field = value;
        return true;
    }
    if (is("LayerSetHeight")) {
        // Converts its arguments and keeps nothing: a layer's height comes
        // from its image.
        if (!layerArg(3, layer))
            return false;
        int value = 0;
        if (!intArg(*p[2], value))
            return typeError();
        return true;
    }
    if (is("LayerSetDrawMode")) {
        if (!layerArg(3, layer))
            return false;
        int mode = 0;
        // Only 0 and 1 can be set; the initial -1 of a layer cannot be restored through this
        // command.
        if (!intArg(*p[2], mode) || (mode != 0 && mode != 1))
            return typeError();
        layer->mDrawMode = mode;
        return true;
    }
    if (is("LayerSetColorMult") || is("LayerSetColorAdd")) {
        if (!layerArg(3, layer))
            return false;
        Color color;
        if (!DataToColor(*p[2], color))
            return typeError();
        (is("LayerSetColorMult") ? layer->mColorMult : layer->mColorAdd) = color;
        return true;
    }
    if (is("LayerSetOffset")) {
        if (!layerArg(3, layer))
            return false;
        std::vector<int> offset;
        if (!DataToIntVector(*p[2], offset) || offset.size() != 2)
            return typeError();
        layer->mOffsetX = offset[0];
        layer->mOffsetY = offset[1];
        return true;
    }
    if (is("LayerSetImage")) {
        if (!layerArg(3, layer))
            return false;
        std::string file;
        if (!DataToString(*p[2], file))
            return typeError();
        Image* image = mApp ? mApp->GetImage("Data/fonts/" + file) : nullptr;
        if (!image)
            return Error("Failed to Load Image");
        int h = image->GetHeight();
        // The layer height is the image height plus a quarter, rounded down: 16 gives 20, and 15
        // gives 18.
        layer->mHeight = h + h / 4;
        // The layer takes ownership, and an image it held before is deleted.
        layer->mImage.reset(image);
        return true;
    }
    if (is("LayerSetCharWidths") || is("LayerSetCharOrders")) {
        if (!layerArg(4, layer))
            return false;
        std::vector<std::string> chars;
        std::vector<int> values;
        if (!DataToStringVector(*p[2], chars) || !DataToIntVector(*p[3], values))
            return typeError();
        if (chars.size() != values.size())
            return Error(kSizeMismatch);
        const bool widths = is("LayerSetCharWidths");
        bool ok = true;
        for (size_t i = 0; i < chars.size(); ++i) {
            // Widths accept longer text and use its first byte, so "AB" sets the width of A;
            // orders need exactly one character. Entries that do not qualify are skipped and
            // reported after the loop.
            bool valid = widths ? !chars[i].empty() : chars[i].size() == 1;
            if (!valid) {
                ok = false;
                continue;
            }
            FontCharData& data = layer->GetCharData(Byte(chars[i]));
            (widths ? data.mWidth : data.mOrder) = values[i];
        }
        return ok ? true : typeError();
    }
    if (is("LayerSetImageMap") || is("LayerSetCharOffsets")) {
        if (!layerArg(4, layer))
            return false;
        const bool imageMap = is("LayerSetImageMap");
        std::vector<std::string> chars;
        if (!DataToStringVector(*p[2], chars))
            return typeError();
        std::unique_ptr<ListDataElement> values = GetValues(*p[3]);
        if (!values)
            return typeError();
        if (chars.size() != values->mElementVector.size())
            return Error(kSizeMismatch);
        if (imageMap) {
            // LayerSetImage has to come first. A layer made by CreateLayerFrom starts without an
            // image and needs its own.
            if (!layer->mImage)
                return Error("Layer image not set");
            layer->mImage->GetWidth();
            layer->mImage->GetHeight();
        }
        // An image map entry is a rectangle of four numbers, an offset entry a pair. As above,
        // entries of another shape are skipped while the rest are stored.
        const size_t wanted = imageMap ? 4 : 2;
        bool ok = true;
        for (size_t i = 0; i < chars.size(); ++i) {
            std::vector<int> numbers;
            const DataElement& value = *values->mElementVector[i];
            if (chars[i].size() != 1 || !value.mIsList || !DataToIntVector(value, numbers) ||
                numbers.size() != wanted) {
                ok = false;
                continue;
            }
            FontCharData& data = layer->GetCharData(Byte(chars[i]));
            if (imageMap) {
                data.mImageRect = IntRect{numbers[0], numbers[1], numbers[2], numbers[3]};
            } else {
                data.mOffsetX = numbers[0];
                data.mOffsetY = numbers[1];
            }
        }
        if (imageMap) {
            // Takes the largest rectangle height plus vertical offset over all 256 characters,
            // including those set by earlier commands, and at least 0. Height 12 with offset 3
            // beats height 14 with offset 0, giving 15. Offsets count only if they were set before
            // the image map, since LayerSetCharOffsets does not recompute this.
            int extent = 0;
            for (const FontCharData& data : layer->mCharData)
                extent = std::max(extent, data.mImageRect.height + data.mOffsetY);
            layer->mDefaultHeight = extent;
        }
        return ok ? true : typeError();
    }
    if (is("LayerSetKerningPairs")) {
        if (!layerArg(4, layer))
            return false;
        std::vector<std::string> pairs;
        std::vector<int> offsets;
        if (!DataToStringVector(*p[2], pairs) || !DataToIntVector(*p[3], offsets))
            return typeError();
        if (pairs.size() != offsets.size())
            return Error(kSizeMismatch);
        bool ok = true;
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].size() != 2) {
                ok = false;
                continue;
            }
            unsigned char a = static_cast<unsigned char>(pairs[i][0]);
            unsigned char b = static_cast<unsigned char>(pairs[i][1]);
            // The offset is stored with the first character, indexed by the second, so "AV" lands
            // in entry V of A. Only the low eight bits are kept: -2 stays -2, but 200 becomes -56,
            // so usable values run from -128 to 127.
            layer->GetCharData(a).mKerningOffsets[b] = static_cast<int8_t>(static_cast<uint8_t>(offsets[i] & 0xFF));
        }
        return ok ? true : typeError();
    }
    return false; // not a command of the language
}

} // namespace Kite
