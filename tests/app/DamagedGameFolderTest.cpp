// A game folder in which many files are wrong: running the game names every
// one of them in the log, with the reason, once.
#include "app/GameApp.h"
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "graphics/ImageReaders.h"
#include "graphics/ResourceRegistry.h"
#include "particles/PugiXMLLoader.h"
#include "sound/SoundTestSupport.h"
#include "support/JpegFiles.h"
#include "support/LogCapture.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs each test with the per-user folder moved inside its own temporary game folder, so neither
// the log record nor the user's real data carries over between tests. SetUp must come before any
// GameApp is made, since it changes the environment the game runs in.
class DamagedGameFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = getenv("XDG_DATA_HOME");
        // The value is copied because the setenv below may invalidate the pointer getenv returned.
        mSavedHome = home ? home : "";
        // An empty variable and an unset one both give an empty string here, so this flag is what
        // lets TearDown choose between setting and unsetting.
        mHadHome = home != nullptr;
        setenv("XDG_DATA_HOME", (dir.Path() + "/user").c_str(), 1);
        // A complaint is expected once even across several GameApp objects, so the record of what
        // was logged outlives them. Without this call an earlier test could silence a line counted
        // here.
        ForgetLoggedBadData();
    }
    void TearDown() override
    {
        if (mHadHome)
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    TempGameDir dir;
    std::string mSavedHome;
    bool mHadHome = false;
};

// Builds well-formed XML nested to the given depth: Deep(2) is two opening tags followed by two
// closing ones. The depth is therefore the one thing wrong with the file of 300 levels, against
// the limit of 256 in the expected reason.
std::string Deep(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<variables>";
    for (int i = 0; i < depth; ++i)
        text += "</variables>";
    return text;
}

} // namespace

TEST_F(DamagedGameFolderTest, EveryWrongFileIsNamedWithItsReasonOnce)
{
    dir.Write("default.xml", "<variables>\n<string name=\"PROD_NAME\" val=\"Broken\"/>\n<string name=\"A\" val=\"1\">\n</variables>\n");
    dir.Write("en/lang.xml", Deep(300));
    dir.Write("data/lua/common.lua", "function broken(\n");
    // This script compiles and fails as it runs, while common.lua above fails to compile: two
    // different reasons for the log.
    dir.Write("data/lua/room.lua", "local t = nil\nt.x = 1\n");
    dir.Write("data/xml/room.xml", "<resource>\n<object>\n<properties name=\"a\"/>\n</resource>\n");
    dir.Write("properties/resources.xml", "<variables><Image id=\"A\" path=\"a\"></variables>");
    dir.Write("data/images/empty.jpg", "");
    // The explicit length keeps the zero bytes; built from the bare literal the string would end
    // at the first one and the file would be empty. Five bytes are less than the 18 of a TGA
    // header.
    dir.Write("data/images/cut.tga", std::string("\0\0\2\0\0", 5));
    dir.Write("data/images/bad.gif", "GIF89a");
    dir.Write("data/particles/fx.xml", "<EFFECTS><EFFECT>");
    // Well-formed XML with the wrong root, so the parser accepts it and the loader has to refuse
    // it.
    dir.Write("data/particles/other.xml", "<SHAPES/>");

    // Capturing starts before the first GameApp exists, so that lines logged while it is
    // constructed are counted too.
    LogCapture log;
    // The second round reads the same broken files through a new GameApp, and the counts below
    // must still be 1.
    for (int round = 0; round < 2; ++round) {
        Kite::GameApp app;
        app.GetScene("room");
        app.GetResources()->Load("properties/resources.xml");
        EXPECT_EQ(Kite::ReadJpegImage("data/images/empty.jpg"), nullptr);
        EXPECT_EQ(Kite::ReadTgaImage("data/images/cut.tga"), nullptr);
        EXPECT_EQ(Kite::ReadGifImage("data/images/bad.gif"), nullptr);
        Pfx::PugiXMLLoader particles;
        EXPECT_FALSE(particles.Open("data/particles/fx.xml"));
        EXPECT_FALSE(particles.Open("data/particles/other.xml"));
    }

    struct Expected { const char* file; const char* reason; };
    const Expected expected[] = {
        {"default.xml", "(line 4)"},
        {"en/lang.xml", "nested deeper than 256"},
        {"data/lua/common.lua", "does not load: data/lua/common.lua:2:"},
        {"data/lua/room.lua", "script error: data/lua/room.lua:2: attempt to index a nil value"},
        {"data/xml/room.xml", "(line"},
        {"properties/resources.xml", "(line 1)"},
        {"data/images/empty.jpg", "Empty input file"},
        {"data/images/cut.tga", "not a readable TGA image"},
        {"data/images/bad.gif", "not a readable GIF image"},
        {"data/particles/fx.xml", "(at byte"},
        {"data/particles/other.xml", "root element is not \"EFFECTS\""},
    };
    // A count of 0 means a file was passed over in silence, and 2 means the second round repeated
    // it.
    for (const Expected& e : expected)
        EXPECT_EQ(log.Count({std::string(e.file) + ": ", e.reason}), 1) << e.file << "\n" << log.All();
    for (const LoggedLine& line : log.mLines) {
        EXPECT_EQ(line.priority, SDL_LOG_PRIORITY_WARN) << line.message;
        EXPECT_EQ(line.category, SDL_LOG_CATEGORY_APPLICATION) << line.message;
    }
}

TEST_F(DamagedGameFolderTest, SoundAndImageNamesThatLeaveTheGameFolderAreRefusedAndNamed)
{
    // Files the refused names would reach: beside the sound and data
    // folders, where no name of the game should lead.
    dir.Write("secret.wav", MakeWav(64));
    dir.Write("secret.jpg", MakeJpeg(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
    dir.Write("sounds/click.wav", MakeWav(64));
    dir.Write("data/images/plain.jpg", MakeJpeg(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
    // The path climbs two folders, from data/images to the game folder where secret.jpg lies. The
    // entry S is asked for below as IMAGE_S.
    dir.Write("properties/resources.xml", "<variables><Image id=\"S\" path=\"../../secret\"/></variables>");
    LogCapture log;
    Kite::GameApp app;
    app.GetResources()->Load("properties/resources.xml");
    struct Case {
        const char* what;
        // Held as a function so that the lookup runs inside the loop, twice, and not while the
        // table is built.
        std::function<bool()> found;
        std::string logged;
    };
    // The sound by absolute path is expected in lower case and the image in the case given.
    const Case cases[] = {
        {"a sound", [&] { return app.PlaySound("../secret"); }, "../secret: the sound name leaves the game folder"},
        {"a sound by absolute path", [&] { return app.PlaySound(dir.Path() + "/secret"); },
         StringToLower(dir.Path() + "/secret") + ": the sound name leaves the game folder"},
        {"an image", [&] { return app.GetCachedImage("data/../secret") != nullptr; },
         "data/../secret: the image name leaves the game folder"},
        {"an image by absolute path", [&] { return app.GetCachedImage(dir.Path() + "/secret") != nullptr; },
         dir.Path() + "/secret: the image name leaves the game folder"},
        {"a listed image", [&] { return app.GetResources()->GetImage("IMAGE_S") != nullptr; },
         "../../secret: the image name leaves the game folder"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.found()) << c.what;
        // The second request must be refused again, yet add no second line to the log.
        EXPECT_FALSE(c.found()) << c.what;
        EXPECT_EQ(log.Count({c.logged}), 1) << c.what << "\n" << log.All();
    }
}

