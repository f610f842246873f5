/*
 * Checks how font descriptor text becomes tokens, defines and layer settings. Text goes in at one
 * of three depths: Tokenize for bare tokens, HandleCommandLine for a single command,
 * LoadDescriptorText for a whole descriptor. The results are then read back from the public fields
 * of the font data and its layers. A failure comes back as false, and its reason is looked up in
 * the messages that a recording subclass collects. The final test alone needs a renderer and a
 * game folder, because it loads a real layer image.
 */
#include "GraphicsFixture.h"
#include "graphics/FontData.h"
#include "graphics/Image.h"

#include <algorithm>

using namespace Kite;

namespace {
// Font data that keeps the messages of its errors.
class RecordingFontData : public FontData {
public:
    // Messages are appended in the order they are raised, so mErrors[0] is the first failure even
    // when more follow.
    bool Error(const std::string& message) override
    {
        mErrors.push_back(message);
        return false;
    }
    std::vector<std::string> mErrors;
};

// Turns each top-level element into one string. A nested list becomes a single entry such as "(1,
// 2, 3)", so comparing the strings also checks how the lists nest.
std::vector<std::string> Texts(const ListDataElement& list)
{
    std::vector<std::string> out;
    for (const auto& e : list.mElementVector)
        out.push_back(DescParser::ElementToString(*e));
    return out;
}
} // namespace

TEST(DescParser, TokenisesListsQuotesAndEscapes)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a b,c", {"a", "b", "c"}},
        {"(1,2 3)", {"(1, 2, 3)"}},
        {"((1 2)(3 4))", {"((1, 2), (3, 4))"}},
        {"'a b' \"c;d\"", {"'a b'", "\"c;d\""}},
        {"a\\ b \\(x\\)", {"a b", "(x)"}},
        {"'x\\'y'", {"'x'y'"}},
        {"a#b", {"a#b"}},
    };
    for (const Case& c : cases) {
        FontData parser;
        ListDataElement list;
        // Tokenize takes the position by reference, so each case needs its own, starting at 0.
        size_t pos = 0;
        ASSERT_TRUE(parser.Tokenize(c.text, list, false, pos)) << c.text;
        EXPECT_EQ(Texts(list), c.tokens) << c.text;
    }
}

// Goes through HandleCommandLine, so faults of the command itself are covered too: "(a) b"
// tokenises well but starts with a list where the command name belongs.
TEST(DescParser, TokeniserErrors)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"a )", "Unexpected List End"},
        {"a(b)", "Unexpected List Start"},
        {"'abc", "Unterminated Single Quotes"},
        {"\"abc", "Unterminated Double Quotes"},
        {"(a b", "Unterminated List"},
        {"(a) b", "Missing Command"},
        {"Define A B'", "Unterminated Single Quotes"},
    };
    for (const Case& c : cases) {
        RecordingFontData parser;
        EXPECT_FALSE(parser.HandleCommandLine(c.text)) << c.text;
        // Exactly one message is required: the command must not report again what the tokeniser
        // has already reported. The assert also guards the access to mErrors[0] below.
        ASSERT_EQ(parser.mErrors.size(), 1u) << c.text;
        EXPECT_EQ(parser.mErrors[0], c.message) << c.text;
    }
}

TEST(DescParser, NestingIsCappedAtSixtyFourLists)
{
    // Builds a define wrapped in the given number of parentheses; nested(2) is "Define A ((1))".
    auto nested = [](int depth) {
        return "Define A " + std::string(static_cast<size_t>(depth), '(') + "1" +
               std::string(static_cast<size_t>(depth), ')');
    };
    struct Case {
        int depth;
        bool ok;
    } cases[] = {{64, true}, {65, false}, {200000, false}};
    for (const Case& c : cases) {
        RecordingFontData font;
        EXPECT_EQ(font.HandleCommandLine(nested(c.depth)), c.ok) << c.depth;
        if (c.ok) {
            ASSERT_NE(font.GetDefine("A"), nullptr);
            // ListDepth counts lists, not values, so the 1 in the middle adds nothing and 64 pairs
            // of parentheses give 64.
            EXPECT_EQ(ListDepth(*font.GetDefine("A")), c.depth);
        } else {
            ASSERT_EQ(font.mErrors.size(), 1u) << c.depth;
            EXPECT_EQ(font.mErrors[0], "Unexpected List Start");
            // A refused command must not leave a half-built define behind.
            EXPECT_EQ(font.GetDefine("A"), nullptr);
        }
    }
    // A whole file of unclosed lists is refused without exhausting the stack.
    RecordingFontData font;
    EXPECT_FALSE(font.LoadDescriptorText("Define B " + std::string(300000, '(')));
}

TEST(DescParser, DefinesCannotGrowPastTheNestingCap)
{
    // Each command wraps the define once more; the copy that would pass
    // the cap fails and leaves the define as it was.
    RecordingFontData font;
    ASSERT_TRUE(font.HandleCommandLine("Define A 1"));
    int depth = 0;
    // The loop condition runs the command, and the body runs only after a success. A goes from 1
    // to (1) to ((1)), one level per pass, until the wrap that would pass the cap returns false.
    // The limit of 100 only ends the loop should the cap fail to hold.
    for (int i = 0; i < 100 && font.HandleCommandLine("Define A (A)"); ++i)
        depth = ListDepth(*font.GetDefine("A"));
    EXPECT_EQ(depth, DescParser::kMaxListDepth);
    // Read again after the failed command, to show that the old value survived it.
    EXPECT_EQ(ListDepth(*font.GetDefine("A")), DescParser::kMaxListDepth);
    ASSERT_FALSE(font.mErrors.empty());
    EXPECT_EQ(font.mErrors[0], "Unexpected List Start");
}

TEST(DescParser, DeepListsAreFreedWithoutRecursion)
{
    // A list built by hand far deeper than any command can make.
    auto root = std::make_unique<ListDataElement>();
    // The chain is owned from root downwards; tip is a plain pointer to the innermost list.
    ListDataElement* tip = root.get();
    for (int i = 0; i < 500000; ++i) {
        auto sub = std::make_unique<ListDataElement>();
        // The address is taken before the move, because sub is null afterwards.
        ListDataElement* next = sub.get();
        tip->mElementVector.push_back(std::move(sub));
        tip = next;
    }
    // 500000 nested lists plus the root; the empty innermost list counts as a level.
    EXPECT_EQ(ListDepth(*root), 500001);
    // This is the step under test, although nothing is asserted after it: a destructor that called
    // itself for every level would need 500001 nested calls and could run out of stack.
    root.reset();
}

// A doubled quote inside quoted text stands for a single one, and text without quotes comes back
// unchanged.
TEST(DescParser, Unquote)
{
    EXPECT_EQ(DescParser::Unquote("'it''s'"), "it's");
    EXPECT_EQ(DescParser::Unquote("\"a b\""), "a b");
    EXPECT_EQ(DescParser::Unquote("plain"), "plain");
}

TEST(DescParser, CommandsCommentsAndLines)
{
    RecordingFontData font;
    // Covers a semicolon that must not end a command because it is in a comment, a command and a
    // list spread over several lines, two commands on one line, and a Windows line end. Inside the
    // quotes, the line starting with # disappears together with its indent and line break, which
    // leaves 'x, one line break and y'.
    const char* text =
        "# a comment line; with a semicolon\n"
        "  SetDefaultPointSize\n"
        "     17;   # a comment right after a command\n"
        "Define Name 'a b';Define Other (1 2\n"
        "   3);\n"
        "Define Quoted 'x\n"
        "   #comment inside quotes\n"
        "y';\r\n"
        "Define Last 5"; // no ';' at the end
    ASSERT_TRUE(font.LoadDescriptorText(text)) << ::testing::PrintToString(font.mErrors);
    EXPECT_EQ(font.mDefaultPointSize, 17);
    // Defines are looked up without regard to case: Name is found as name, Other as OTHER.
    EXPECT_EQ(DescParser::ElementToString(*font.GetDefine("name")), "'a b'");
    EXPECT_EQ(DescParser::ElementToString(*font.GetDefine("OTHER")), "(1, 2, 3)");
    EXPECT_EQ(DescParser::ElementToString(*font.GetDefine("Quoted")), "'x\ny'");
    EXPECT_EQ(DescParser::ElementToString(*font.GetDefine("last")), "5");
    EXPECT_TRUE(font.mErrors.empty());
    // The line counter is back at 0 once the load has ended.
    EXPECT_EQ(font.mCurrentLineNum, 0);
}

TEST(DescParser, FailingCommandStopsTheLoadKeepingEarlierCommands)
{
    RecordingFontData font;
    EXPECT_FALSE(font.LoadDescriptorText("SetDefaultPointSize 3; NoSuchCommand 1; SetDefaultPointSize 9;"));
    // 3 rather than 9: the command before the failure stays in force and the one after it is not
    // run.
    EXPECT_EQ(font.mDefaultPointSize, 3);
    EXPECT_TRUE(font.mErrors.empty()) << "an unknown command fails without a message";
}

TEST(FontCommands, LayerValues)
{
    RecordingFontData font;
    // The layer is created as Main but addressed as main here and as MAIN below, since layer names
    // ignore case. LayerSetOffset gets the name A, which is replaced by its define (1 2).
    ASSERT_TRUE(font.LoadDescriptorText(
        "CreateLayer Main;"
        "Define A (1 2);"
        "LayerSetOffset main A;"
        "LayerSetColorMult Main (1 0.5 0 1);"
        "LayerSetColorAdd Main 0x80402010;"
        "LayerSetKerningPairs Main ('AV' 'AW') (-3 200);"
        "LayerPointRange Main 10 20;"
        "LayerSetPointSize Main 4294967297;" // wraps to 1
        "LayerSetDrawMode Main 1;"
        "LayerSetAscent Main 12; LayerSetAscentPadding Main 2; LayerSetLineSpacingOffset Main -1;"
        "LayerSetBaseOrder Main -1;"
        "LayerSetCharWidths Main ('A' 'Bee') (7 9);"
        "LayerSetCharOrders Main ('A') (3);"
        "LayerRequireTags Main ('bold'); LayerExcludeTags Main ('italic');"
        "LayerSetHeight Main 99;"
        "SetCharMap ('x') ('A');"));
    FontLayerData* layer = font.FindLayer("MAIN");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->mOffsetX, 1);
    EXPECT_EQ(layer->mOffsetY, 2);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(layer->mColorMult, Color(255, 127, 0, 255));
    // A colour given as one number is read from the low byte up: red 0x10, green 0x20, blue 0x40,
    // alpha 0x80.
    EXPECT_EQ(layer->mColorAdd, Color(0x10, 0x20, 0x40, 0x80));
    EXPECT_EQ(layer->GetCharData('A').mKerningOffsets['V'], -3);
    // Kerning offsets are kept in a signed byte, so 200 becomes 200 - 256 = -56.
    EXPECT_EQ(layer->GetCharData('A').mKerningOffsets['W'], -56);
    EXPECT_EQ(layer->mMinPointSize, 10);
    EXPECT_EQ(layer->mMaxPointSize, 20);
    EXPECT_EQ(layer->mPointSize, 1);
    EXPECT_EQ(layer->mDrawMode, 1);
    EXPECT_EQ(layer->mAscent, 12);
    EXPECT_EQ(layer->mAscentPadding, 2);
    EXPECT_EQ(layer->mLineSpacingOffset, -1);
    EXPECT_EQ(layer->mBaseOrder, -1);
    EXPECT_EQ(layer->GetCharData('A').mWidth, 7);
    // Only the first character of 'Bee' counts, so the width goes to B.
    EXPECT_EQ(layer->GetCharData('B').mWidth, 9);
    EXPECT_EQ(layer->GetCharData('A').mOrder, 3);
    // Tags are stored in upper case, whatever the descriptor uses.
    EXPECT_EQ(layer->mRequiredTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(layer->mExcludedTags, std::vector<std::string>{"ITALIC"});
    EXPECT_EQ(layer->mHeight, 0) << "LayerSetHeight keeps nothing";
    EXPECT_EQ(font.mCharMap['x'], 'A');
    EXPECT_TRUE(font.mErrors.empty());
}

TEST(FontCommands, ColourChannelsAreClamped)
{
    RecordingFontData font;
    ASSERT_TRUE(font.LoadDescriptorText("CreateLayer L; LayerSetColorMult L (2 -1 0.5 1000);"));
    // Each channel is limited on its own: 2 and 1000 end at 255, -1 at 0, while 0.5 stays 127.
    EXPECT_EQ(font.FindLayer("L")->mColorMult, Color(255, 0, 127, 255));
}

TEST(FontCommands, Errors)
{
    // The cases cover a wrong number of list values (three channels for a colour, three for an
    // offset), a value outside its range (draw mode 2), paired lists of unequal length, a kerning
    // entry that is not two characters, a define name starting with a digit, and a name inside a
    // list that has no define.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"CreateLayer L; Define A (1 2); LayerSetPointSize L A", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetColorMult L (1 1 1)", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetDrawMode L 2", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetOffset L (1 2 3)", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetCharWidths L ('a' 'b') (1)", "List Size Mismatch"},
        {"CreateLayer L; LayerSetKerningPairs L ('abc') (1)", "Invalid Paramater Type"},
        {"LayerSetAscent Nope 1", "Undefined Layer"},
        {"CreateLayer L; LayerSetAscent L", "Invalid Number of Parameters"},
        {"Define 1abc 2", "Invalid Paramater Type"},
        {"Define A (b)", "Unable to Dereference \"b\""},
        {"CreateLayer L; LayerSetImageMap L ('a') ((0 0 1 1))", "Layer image not set"},
        {"CreateLayer L; LayerSetImage L 'none'", "Failed to Load Image"},
        {"SetCharMap ('a' 'b') ('c')", "List Size Mismatch"},
    };
    for (const Case& c : cases) {
        RecordingFontData font;
        EXPECT_FALSE(font.LoadDescriptorText(c.text)) << c.text;
        // Searches the whole list, so a case still passes when the load records other messages as
        // well.
        EXPECT_NE(std::find(font.mErrors.begin(), font.mErrors.end(), c.message), font.mErrors.end()) << c.text;
    }
}

// The duplicate records an error, yet the load goes on and returns true. A second layer is added
// to the list, but the name still leads to the first, so the later ascent of 9 replaces 4 there
// and the second layer keeps 0.
TEST(FontCommands, SecondLayerOfTheSameNameStaysUnnamed)
{
    RecordingFontData font;
    ASSERT_TRUE(font.LoadDescriptorText("CreateLayer Main; LayerSetAscent Main 4; CreateLayer main; LayerSetAscent Main 9;"));
    ASSERT_EQ(font.mFontLayerList.size(), 2u);
    EXPECT_EQ(font.mFontLayerList[0]->mAscent, 9);
    EXPECT_EQ(font.mFontLayerList[1]->mAscent, 0);
    EXPECT_EQ(font.mErrors, std::vector<std::string>{"Layer Already Exists"});
}

TEST(FontCommands, CreateLayerFromCopiesAllButTheImage)
{
    FontData font;
    ASSERT_TRUE(font.LoadDescriptorText("CreateLayer A; LayerSetAscent A 7; LayerSetCharWidths A ('q') (5);"
                                        "LayerRequireTags A ('t'); CreateLayerFrom B A;"));
    FontLayerData* b = font.FindLayer("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mAscent, 7);
    EXPECT_EQ(b->GetCharData('q').mWidth, 5);
    EXPECT_EQ(b->mRequiredTags.size(), 1u);
    // The image is left out of the copy, so a layer made this way needs its own LayerSetImage
    // before it can show glyphs.
    EXPECT_EQ(b->mImage, nullptr);
}

TEST(FontCommands, HorizontalSpanRectangles)
{
    FontData font;
    ASSERT_TRUE(font.LoadDescriptorText("CreateHorzSpanRectList R (5 6 999 10) (3 4 5);"));
    // Each rectangle takes its width from the second list and starts where the one before ended: x
    // is 5, then 5 + 3 = 8, then 8 + 4 = 12. The width 999 of the pattern is not used; y and
    // height are copied.
    EXPECT_EQ(DescParser::ElementToString(*font.GetDefine("R")), "((5, 6, 3, 10), (8, 6, 4, 10), (12, 6, 5, 10))");
}

// Adds nothing to GraphicsTest; the separate name groups the tests that need its renderer,
// application services and game folder.
class FontImageMap : public GraphicsTest {};

TEST_F(FontImageMap, ImageSetsHeightAndMapSetsGlyphExtent)
{
    GifSpec spec;
    spec.width = 16;
    spec.height = 8;
    spec.palette = {0xFFFFFF, 0};
    // 16 * 8 pixels, all of palette entry 0, which is white.
    spec.indices.assign(128, 0);
    mDir->Write("data/fonts/glyphs.gif", MakeGif(spec));
    RecordingFontData font;
    // The font data is used here without an ImageFont around it, so the test hands it the
    // application that supplies images.
    font.mApp = mApp.get();
    // 'Glyphs' has neither folder nor extension and differs in case, yet must find
    // data/fonts/glyphs.gif.
    ASSERT_TRUE(font.LoadDescriptorText("CreateLayer L; LayerSetImage L 'Glyphs';"
                                        "LayerSetCharOffsets L ('b') ((0 3));"
                                        "LayerSetImageMap L ('a' 'b') ((0 0 8 8) (8 0 8 6));"))
        << (font.mErrors.empty() ? "" : font.mErrors.back());
    FontLayerData* layer = font.FindLayer("L");
    EXPECT_EQ(layer->mHeight, 10); // 8 + 8 / 4
    EXPECT_EQ(layer->GetCharData('b').mImageRect, (IntRect{8, 0, 8, 6}));
    // b reaches lowest: its height 6 plus its offset 3 is 9, against 8 for a, which has no offset.
    EXPECT_EQ(layer->mDefaultHeight, 9); // 6 + 3
    ASSERT_NE(layer->mImage, nullptr);
    EXPECT_TRUE(layer->mImage->IsLoaded());
}
