#include "scene/SceneDrawFixture.h"

#include "scene/McfObject.h"

// A handler of the "_project" event moves the corners of the quad that is
// drawn next.
namespace {

using QuadDrawTest = SceneDrawTest;

TEST_F(QuadDrawTest, SetRectFromTheProjectHandlerMovesTheDrawnCorner)
{
    const std::string frame = "<frame x=\"0\" y=\"0\" w=\"20\" h=\"10\"/>";
    const std::string stretch =
        "<script script=\"\"><action name=\"_project\" script=\"setrect(this, { x3 = 200, y3 = 200 })\"/></script>";
    WriteScene("quads", Obj("name=\"tile\" x=\"100\" y=\"100\"", stretch, frame) +
                            Obj("name=\"plain\" x=\"600\" y=\"100\"", "", frame));
    Kite::McfFile* scene = SceneWithStripes("quads", {0xFF0000, 0xFF0000});
    SetLuaContext(scene, nullptr);
    ASSERT_TRUE(RunLuaString("setobject(0, { rows = 1 }) setobject(1, { rows = 1 })"));
    scene->Draw(dc.get(), 0);

    // The tile's bottom-right corner went from (110, 105) to (200, 200).
    EXPECT_TRUE(NearRgb(Pixel(100, 100), 0xFF0000));
    EXPECT_TRUE(NearRgb(Pixel(120, 115), 0xFF0000));
    EXPECT_TRUE(NearRgb(Pixel(120, 127), 0xFF0000));
    EXPECT_TRUE(NearRgb(Pixel(150, 147), 0xFF0000));
    EXPECT_EQ(Pixel(95, 130), 0u);
    // The same object without the handler keeps its corner.
    EXPECT_TRUE(NearRgb(Pixel(600, 100), 0xFF0000));
    EXPECT_EQ(Pixel(620, 115), 0u);
    SetLuaContext(nullptr, nullptr);
}

} // namespace
