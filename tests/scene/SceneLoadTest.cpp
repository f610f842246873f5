/*
 * Writes small scene files, loads them through the fixture and checks what the loader made of
 * them: object properties, frame tables, default animations, script blocks and the generated Lua
 * file. The scene tests put their input on disk first, call Load, then read the fields of the
 * returned scene. Two tests skip the loader and feed keys straight into a McfAnimation, to pin
 * down the values between keys. The last tests cover input that must not load and the side effects
 * it may still have.
 */
#include "SceneFixture.h"

#include "scene/McfAnimation.h"

#include <cmath>

namespace {

TEST_F(SceneTest, PropertiesAreReadWithTheirDefaults)
{
    // Names are folded to lower case with blanks and hyphens turned into underscores, so "Big
    // Door-2" is found as big_door_2. The empty t leaves the alpha at its default of 255, while
    // t="0" on the second object gives 0.
    WriteScene("room", Obj(R"(name="Big Door-2" x="12.5" y="-4" sx="50" sy="50" a="30" t="")") +
                           Obj(R"(name="b" sx="50" sy="60" t="0" disabled="TRUE" overlay="1" additive="yes")") +
                           Obj(R"(name="c" sy="60" fxbefore="true" effect="smoke")"));
    // The file was written as "room"; the capital in the request must be folded before the name is
    // used and stored.
    auto scene = Load("Room");
    ASSERT_TRUE(scene->bLoaded);
    EXPECT_EQ(scene->mName, "room");
    ASSERT_EQ(scene->ObjectCount(), 3);

    McfObject* a = scene->FindObject("BIG_DOOR_2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mName, "big_door_2");
    EXPECT_FLOAT_EQ(a->fX, 12.5f);
    EXPECT_FLOAT_EQ(a->fY, -4);
    // The home position is kept as a whole number, so 12.5 gives 12 while fX keeps its fraction.
    EXPECT_FLOAT_EQ(a->fHomeX, 12);
    EXPECT_FLOAT_EQ(a->fScaleX, 50);
    EXPECT_FLOAT_EQ(a->fScaleY, 50) << "uniform: the vertical scale follows";
    EXPECT_TRUE(a->bUniform);
    // The sign of the angle is flipped on loading: a="30" in the file becomes -30 here.
    EXPECT_FLOAT_EQ(a->fAngle, -30);
    EXPECT_FLOAT_EQ(a->fAlpha, 255);

    McfObject* b = scene->GetObject(1);
    // Two different scales, 50 and 60, are what make an object non-uniform.
    EXPECT_FALSE(b->bUniform);
    EXPECT_FLOAT_EQ(b->fScaleY, 60);
    EXPECT_FLOAT_EQ(b->fAlpha, 0);
    // "TRUE" and "1" both switch a flag on, but "yes" does not, which is why bAdditive stays false
    // below.
    EXPECT_TRUE(b->IsLocked());
    EXPECT_TRUE(b->bOverlay);
    EXPECT_FALSE(b->bAdditive);

    McfObject* c = scene->GetObject(2);
    // A vertical scale without a horizontal one is ignored: sy="60" leaves the object uniform at
    // the default of 100.
    EXPECT_TRUE(c->bUniform);
    EXPECT_FLOAT_EQ(c->fScaleY, 100);
    EXPECT_TRUE(c->bFxBefore);
    EXPECT_EQ(c->mEffectName, "smoke");
    EXPECT_EQ(scene->FindObjectIndex("c"), 2);
    EXPECT_EQ(scene->FindObjectIndex("zzz"), -1);
}

TEST_F(SceneTest, NumbersIgnoreTheLocaleAndNonFiniteValuesReadAsZero)
{
    // Text after a number is dropped, so "12abc" reads as 12 and turns into an angle of -12. The
    // nan scale becomes 0, not the default of 100 that a missing attribute would give.
    WriteScene("nums", Obj(R"(name="a" x="1.75" y="inf" sx="nan" a="12abc")"));
    auto scene = Load("nums");
    McfObject* a = scene->GetObject(0);
    EXPECT_FLOAT_EQ(a->fX, 1.75f);
    EXPECT_FLOAT_EQ(a->fY, 0);
    EXPECT_FLOAT_EQ(a->fScaleX, 0);
    EXPECT_FLOAT_EQ(a->fAngle, -12);
}

TEST_F(SceneTest, FramesAndNameTablesLineUp)
{
    // Object 0 brings two frames, object 1 has no properties element, "none" has no frame at all
    // and "dummy" is flagged as such. Together they check that objects, names and frame ranges
    // keep the same numbering when one of them lacks a part.
    WriteScene("frames", Obj(R"(name="one")", "", R"(<frame x="1" y="2" w="3" h="4"/><frame x="5" y="6" w="7" h="8"/>)") +
                             "<object><frame x=\"9\" y=\"9\" w=\"9\" h=\"9\"/></object>" +
                             Obj(R"(name="none")", "", "") + Obj(R"(name="dummy" dummy="1")") +
                             Obj(R"(name="last")"));
    auto scene = Load("frames");
    ASSERT_EQ(scene->ObjectCount(), 5);
    // The object without "properties" keeps its place with one empty frame.
    McfObject* nameless = scene->GetObject(1);
    EXPECT_EQ(nameless->mName, "");
    EXPECT_EQ(scene->GetFrameCount(1), 1);
    EXPECT_EQ(scene->GetFrameWidth(nameless->mFrame), 0);
    EXPECT_EQ(scene->GetObject(4)->mNameIndex, 4);
    EXPECT_EQ(scene->GetObjectName(4), "last");

    EXPECT_EQ(scene->mFrameCount, 6);
    EXPECT_EQ(scene->GetFrameCount(0), 2);
    EXPECT_EQ(scene->GetFrameWidth(scene->GetFrameIndex(0, 1)), 7);
    // A frame number outside the object's range, below or above, yields its last frame. Object 0
    // owns rectangles 0 and 1, so both -1 and 5 give 1.
    EXPECT_EQ(scene->GetFrameIndex(0, -1), 1);
    EXPECT_EQ(scene->GetFrameIndex(0, 5), 1);
    McfObject* none = scene->FindObject("none");
    // The file does not ask for fxbefore here; it is set because the object has no frame of its
    // own.
    EXPECT_TRUE(none->bFxBefore);
    EXPECT_EQ(scene->GetFrameWidth(none->mFrame), 0);
    EXPECT_EQ(scene->GetFrameCount(3), 1); // dummy: no frames of its own
    // An object index outside the scene falls back to rectangle 0, so callers get a usable index
    // either way.
    EXPECT_EQ(scene->GetFrameIndex(-1, 0), 0);
    EXPECT_EQ(scene->GetFrameIndex(99, 0), 0);
    EXPECT_EQ(scene->GetObjectWidth(0), 3);
}

// Five frames of equal size at x = 0, 10, 20, 30 and 40. Since their widths match, tests tell them
// apart by rectangle index.
std::string FiveFrames()
{
    std::string f;
    for (int i = 0; i < 5; ++i)
        f += "<frame x=\"" + std::to_string(i * 10) + "\" y=\"0\" w=\"10\" h=\"10\"/>";
    return f;
}

// The angle of 30 and x of 7 differ from the defaults, so a test can see whether a value came from
// the file or from a key. The extra text goes inside the animation tag as further attributes.
std::string AnimatedObject(const std::string& name, const std::string& channels, const std::string& extra = "")
{
    return "<object><properties name=\"" + name + "\" a=\"30\" x=\"7\"/>" + FiveFrames() +
           "<animation preset=\"idle\" default=\"1\" " + extra + ">" + channels + "</animation></object>";
}

TEST_F(SceneTest, DefaultAnimationPlacesObjectsAtLoad)
{
    // Frame values wrap around the five frames: 7 in object "b" lands on frame 2, and -1 in object
    // "c" lands on frame 4. Object "a" takes its first key, 2, because loading places objects at
    // time 0.
    WriteScene("anim",
               AnimatedObject("a", R"(<f curve="0"><key frame="0">2</key><key frame="24">5</key></f>)") +
                   AnimatedObject("b", R"(<f><key frame="0">7</key></f><f><key frame="0">7</key></f>)") +
                   AnimatedObject("c", R"(<f><key frame="0">-1</key><key frame="10">-1</key></f>)") +
                   AnimatedObject("d", R"(<x><key frame="0">40</key><key frame="12">80</key></x>)"));
    auto scene = Load("anim");
    // Rectangle index of the object's own frame n.
    auto rect = [&](int object, int n) { return scene->GetFrameIndex(scene->GetObject(object)->mNameIndex, n); };
    EXPECT_EQ(scene->GetObject(0)->mFrame, rect(0, 2));
    EXPECT_FLOAT_EQ(scene->GetObject(0)->fFrame, 2);
    // Two keys of separate channel elements at the same time: the later one.
    EXPECT_EQ(scene->GetObject(1)->mFrame, rect(1, 2));
    EXPECT_EQ(scene->GetObject(2)->mFrame, rect(2, 4));
    McfObject* d = scene->GetObject(3);
    // The x key at time 0 replaces the 7 from the properties, and the rest position follows it.
    EXPECT_FLOAT_EQ(d->fX, 40);
    EXPECT_FLOAT_EQ(d->fRestX, 40);
    EXPECT_FLOAT_EQ(d->fAngle, -30); // no angle keys: as the file set it
    ASSERT_EQ(d->mAnimations.size(), 1u);
    // Being the default places the object but does not start the animation.
    EXPECT_FALSE(d->mAnimations[0].bPlaying);
    // Key times count 24 frames to the second, so a last key at frame 12 makes 0.5 s.
    EXPECT_FLOAT_EQ(d->mAnimations[0].fDuration, 0.5f);
    EXPECT_EQ(d->mAnimations[0].mPreset, "idle");
}

TEST(McfAnimationTest, EvaluateInterpolatesBetweenBracketingKeys)
{
    // The x keys are eased: a quarter of the way gives 100 * (1 - cos(45 degrees)) / 2 = 14.6447,
    // not 25. The fallback of -1 comes back when the time lies past the last key, as for y at 3,
    // or when the channel has no keys, as for alpha.
    McfAnimation a;
    a.mKeys = {{1, kChannelX, 0, 0}, {1, kChannelX, 1, 100}, {0, kChannelY, 0, 10}, {0, kChannelY, 2, 30}};
    struct Case {
        float time;
        int channel;
        float expected;
    } cases[] = {{0.5f, kChannelX, 50}, {0.25f, kChannelX, 14.6447f}, {1, kChannelX, 100},
                 {1, kChannelY, 20},    {3, kChannelY, -1},          {0.5f, kChannelAlpha, -1}};
    for (const Case& c : cases) {
        a.fTime = c.time;
        EXPECT_NEAR(a.Evaluate(c.channel, -1), c.expected, 1e-3) << c.time << " " << c.channel;
    }
}

TEST(McfAnimationTest, KeysAtTheSameTimeGiveTheLaterValue)
{
    McfAnimation a;
    // The two keys span no time, so dividing by their distance would give NaN. Evaluate must
    // return the later value instead and still report the time as bracketed.
    a.mKeys = {{0, kChannelAngle, 0.5f, 10}, {1, kChannelAngle, 0.5f, 20}};
    a.fTime = 0.5f;
    bool bracketed = false;
    float v = a.Evaluate(kChannelAngle, 0, &bracketed);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(v, 20);
    EXPECT_TRUE(bracketed);
}

TEST_F(SceneTest, UniformObjectsStayUniformThroughTheirAnimations)
{
    const std::string bob = R"(<y><key frame="0">0</key><key frame="24">10</key></y>)";
    const std::string grow = R"(<sx><key frame="0">50</key><key frame="24">150</key></sx>)";
    // "bob" and "grow" give only sx, so their height follows their width, also while sx itself is
    // animated. "wide" has its own sy of 40, which an animation of y alone must leave untouched.
    WriteScene("uniform", "<object><properties name='bob' sx='70'/>" + FiveFrames() +
                              "<animation default='1' loop='1'>" + bob + "</animation></object>" +
                              "<object><properties name='grow' sx='70'/>" + FiveFrames() +
                              "<animation default='1' loop='1'>" + grow + "</animation></object>" +
                              "<object><properties name='wide' sx='70' sy='40'/>" + FiveFrames() +
                              "<animation default='1' loop='1'>" + bob + "</animation></object>");
    auto scene = Load("uniform");
    struct Case {
        const char* name;
        bool uniform;
    } cases[] = {{"bob", true}, {"grow", true}, {"wide", false}};
    for (int step = 0; step < 3; ++step) {
        for (const Case& c : cases) {
            McfObject* o = scene->FindObject(c.name);
            EXPECT_EQ(o->bUniform, c.uniform) << c.name << " step " << step;
            if (c.uniform)
                EXPECT_EQ(scene->GetObjectHeight(o->mIndex), scene->GetObjectWidth(o->mIndex)) << c.name;
            else
                EXPECT_FLOAT_EQ(o->fScaleY, 40) << c.name;
            // Playback starts after the checks, so step 0 looks at the placement made by loading
            // and the later steps at the result of Update.
            o->mAnimations[0].bPlaying = true;
        }
        // Ten pixels wide at 70 percent gives 7.
        EXPECT_EQ(scene->GetObjectWidth(scene->FindObject("bob")->mIndex), 7);
        scene->Update(0.2f);
    }
}

TEST_F(SceneTest, AnIdleLoopingAnimationDoesNotDrift)
{
    WriteScene("idle", "<object><properties name=\"a\" a=\"10\"/><frame x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>"
                       "<animation default=\"1\" loop=\"1\"><y><key frame=\"0\">0</key><key frame=\"24\">10</key></y>"
                       "</animation></object>");
    auto scene = Load("idle");
    McfObject* a = scene->GetObject(0);
    a->mAnimations[0].bPlaying = true;
    // Each step is 0.03 s, about 15 s in total, so the one second animation starts over many
    // times. Scale and angle have no keys and are compared exactly, so that even a tiny change per
    // frame would show.
    for (int i = 0; i < 500; ++i)
        scene->Update(3);
    EXPECT_EQ(a->fScaleX, 100.0f);
    EXPECT_EQ(a->fAngle, -10.0f);
    EXPECT_TRUE(a->mAnimations[0].bPlaying);
}

TEST_F(SceneTest, ScriptBlocksAndTheGeneratedFile)
{
    // The raw strings use the delimiter x because the script text contains a bracket followed by a
    // quote, which would end a plain raw string early.
    WriteScene("gen",
               Obj(R"(name="Door")", R"x(<script script="CLICK: x"><action name="_Click" script="open()" target="t"/>)x"
                                     R"x(<action name="_empty" script=""/><action name="USE" script="GO"/></script>)x") +
                   Obj(R"(name="quad")", R"x(<script><action name="_grid" script="g()"/></script>)x"),
               R"(<init script="INIT TEXT"><action name="_enter" script="a = 1"/><action name="plain" script="b"/></init>)");
    auto scene = Load("gen");
    ASSERT_TRUE(scene->mInitScript);
    EXPECT_EQ(scene->mInitScript->mText, "INIT TEXT");
    McfObject* door = scene->FindObject("door");
    ASSERT_TRUE(door->mScript);
    EXPECT_EQ(door->mScript->mText, "CLICK: x");
    // The action with the empty script is kept in the list, though it gets no function in the
    // generated file.
    ASSERT_EQ(door->mScript->mActions.size(), 3u);
    const McfAction* click = door->mScript->FindAction("_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->mTarget, "t");
    EXPECT_EQ(click->mScriptCopy, "open()");
    // Action names are lowered on loading but the lookup itself is case-sensitive, so callers must
    // pass lower case.
    EXPECT_EQ(door->mScript->FindAction("_Click"), nullptr);
    EXPECT_TRUE(scene->FindObject("quad")->bQuad);
    // The scene's own actions come first, then those of the objects with the object name appended.
    // Only names starting with an underscore and having script text become functions, so "_empty",
    // "USE" and "plain" are absent.
    EXPECT_EQ(dir.Read("data/lua_auto/gen.lua"),
              "class_gen = {}\n\n"
              "function class_gen._enter ()\n\ta = 1\nend\n\n"
              "function class_gen._click_door ()\n\topen()\nend\n\n"
              "function class_gen._grid_quad ()\n\tg()\nend\n\n");
}

TEST_F(SceneTest, MissingOrBrokenFilesLeaveAnEmptyUnloadedScene)
{
    dir.Write("data/lua/ghost.lua", "ghostRuns = (ghostRuns or 0) + 1");
    dir.Write("data/xml/broken.xml", "<resource><object>");
    auto ghost = Load("ghost");
    EXPECT_FALSE(ghost->bLoaded);
    EXPECT_EQ(ghost->ObjectCount(), 0);
    // The scene's Lua file runs even though there is no XML for it, and it runs again on the
    // second load.
    EXPECT_EQ(GetLuaNumber("ghostRuns"), 1);
    auto again = Load("ghost");
    EXPECT_EQ(GetLuaNumber("ghostRuns"), 2);
    EXPECT_FALSE(Load("broken")->bLoaded);
    EXPECT_FALSE(dir.Read("data/lua_auto/ghost.lua").size());
}

TEST_F(SceneTest, NamesThatLeaveTheGameFolderLoadNothing)
{
    // The scene and its script do exist, so the refusals below come from the form of the name and
    // not from a missing file.
    WriteScene("room", Obj(R"(name="a")"));
    dir.Write("data/lua/room.lua", "roomRuns = (roomRuns or 0) + 1");
    WriteScene("sub/inner", Obj(R"(name="a")"));
    StartApp();
    EXPECT_FALSE(Load("../xml/room")->bLoaded);
    EXPECT_FALSE(Load("..\\xml\\room")->bLoaded);
    EXPECT_FALSE(Load(dir.Path() + "/data/xml/room")->bLoaded);
    // The script must not have run either; a refused name has no side effect in Lua.
    EXPECT_EQ(GlobalText("roomRuns"), "<nil>");
    // A scene in a sub-folder loads, but no generated file is written for it.
    EXPECT_TRUE(Load("sub/inner")->bLoaded);
    EXPECT_EQ(dir.Read("data/lua_auto/sub/inner.lua"), "");
}

} // namespace
