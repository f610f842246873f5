/*
 * Checks how a scene writes its state into a ValueStore and reads it back. Each scene takes a slot
 * number, its name is stored under that slot, and object values use keys made of a field number,
 * the slot and the object index. Nested scenes get slots derived from their parent's. Stores are
 * passed through their text form before loading, so the tests see the values that survive
 * serialization.
 */
#include "SceneFixture.h"

#include "base/ValueStore.h"

#include <limits>

namespace {

// The store as the next load will see it.
ValueStore RoundTrip(const ValueStore& written)
{
    ValueStore read;
    read.Parse(written.Serialize());
    return read;
}

// Each hook appends a word to one global string, so a test can check which hooks ran and in what
// order. The class name has to match the scene name "st".
const char* kEvents = R"(
class_st = {}
events = ''
function class_st._save() events = events .. 'save ' end
function class_st._load() events = events .. 'load ' end
function class_st._noload() events = events .. 'noload ' end
)";

// The last key at frame 240 makes the second animation ten seconds long, so a saved time of 3.6 s
// lies well inside it. Object "b" keeps its defaults for comparison.
std::string StateScene()
{
    return "<object><properties name=\"a\"/><frame x=\"0\" y=\"0\" w=\"2\" h=\"2\"/>"
           "<animation preset=\"one\"/><animation preset=\"two\"><x><key frame=\"0\">0</key>"
           "<key frame=\"240\">10</key></x></animation></object>" +
           Obj(R"(name="b")");
}

TEST_F(SceneTest, ObjectStateRoundTripsThroughTheStore)
{
    dir.Write("data/lua/st.lua", kEvents);
    WriteScene("st", StateScene());
    auto scene = Load("st");
    McfObject* a = scene->GetObject(0);
    a->bHidden = true;
    a->bInvisible = true;
    a->mFlags = 0x42;
    a->fAlpha = 100;
    // Fractions are cut off towards zero on saving: 12.7 comes back as 12 and -3.9 as -3, not -4.
    a->fX = 12.7f;
    a->fY = -3.9f;
    a->fScaleX = 55.5f;
    a->fAngle = -45.2f;
    a->mAnimations[1].bPlaying = true;
    a->mAnimations[1].fTime = 3.6f;
    McfObject* b = scene->GetObject(1);
    b->fX = 0.4f;

    ValueStore store;
    EXPECT_TRUE(scene->SaveState(store, 5));
    ValueStore read = RoundTrip(store);
    EXPECT_EQ(read.ReadString("SNAME__5"), "st");
    EXPECT_EQ(read.ReadNumber("S1_5_0"), 1);
    EXPECT_EQ(read.ReadNumber("S3_5_0"), 0x42);
    // Alpha is stored as its distance from 255, so 100 is written as 155.
    EXPECT_EQ(read.ReadNumber("S4_5_0"), 155);
    // The playing animation is stored as its index plus one: index 1 gives 2. The next key holds
    // its time in whole seconds, 3 for 3.6.
    EXPECT_EQ(read.ReadNumber("S9_5_0"), 2);
    EXPECT_EQ(read.ReadNumber("S10_5_0"), 3);
    // Zero values get no key. The x of 0.4 is cut to 0, and an alpha of 255 is stored as 0, so
    // neither appears for object "b".
    EXPECT_EQ(read.Numbers().count("S5_5_1"), 0u);
    EXPECT_EQ(read.Numbers().count("S4_5_1"), 0u);

    auto fresh = Load("st");
    // Clears what was logged so far, so that the string holds just the hooks run by LoadState.
    ASSERT_TRUE(RunLuaString("events = ''"));
    EXPECT_TRUE(fresh->LoadState(read, 5));
    EXPECT_EQ(GlobalText("events"), "load ");
    McfObject* a2 = fresh->GetObject(0);
    EXPECT_TRUE(a2->bHidden);
    EXPECT_TRUE(a2->bInvisible);
    EXPECT_EQ(a2->mFlags, 0x42u);
    EXPECT_EQ(a2->fAlpha, 100);
    EXPECT_EQ(a2->fX, 12);
    EXPECT_EQ(a2->fY, -3);
    EXPECT_EQ(a2->fScaleX, 55);
    EXPECT_EQ(a2->fAngle, -45);
    EXPECT_TRUE(a2->mAnimations[1].bPlaying);
    EXPECT_EQ(a2->mAnimations[1].fTime, 3);
    McfObject* b2 = fresh->GetObject(1);
    EXPECT_EQ(b2->fX, 0);
    // The missing alpha key reads as 0, which turns back into 255.
    EXPECT_EQ(b2->fAlpha, 255);
    EXPECT_EQ(b2->fScaleX, 100);
}

TEST_F(SceneTest, AStoreOfAnotherSceneChangesNothing)
{
    dir.Write("data/lua/st.lua", kEvents);
    WriteScene("st", StateScene());
    auto scene = Load("st");
    ValueStore empty;
    ASSERT_TRUE(RunLuaString("events = ''"));
    // With no scene name under the slot the load is refused before any object changes. Otherwise
    // the missing numbers would read as zero and wipe the scale of 100.
    EXPECT_FALSE(scene->LoadState(empty, 1));
    EXPECT_EQ(GlobalText("events"), "noload ");
    EXPECT_EQ(scene->GetObject(0)->fScaleX, 100);

    scene->bSave = false;
    ValueStore store;
    // A scene with bSave off reports failure and leaves no trace in the store, not even its name.
    EXPECT_FALSE(scene->SaveState(store, 1));
    EXPECT_TRUE(RoundTrip(store).Strings().empty());
    EXPECT_TRUE(RoundTrip(store).Numbers().empty());
}

TEST_F(SceneTest, PlayingMarksOutOfRangeStopEveryAnimation)
{
    WriteScene("st", StateScene());
    auto scene = Load("st");
    McfObject* a = scene->GetObject(0);
    a->mAnimations[0].bPlaying = true;
    a->mAnimations[1].bPlaying = true;
    ValueStore store;
    // The name must match the scene, or LoadState would return before it reaches the numbers.
    store.WriteString("SNAME__0", "st");
    // The object has two animations, so 3 points one past the last. Both must stop, including the
    // ones already playing.
    store.WriteNumber("S9_0_0", 3);
    EXPECT_TRUE(scene->LoadState(RoundTrip(store), 0));
    EXPECT_FALSE(a->mAnimations[0].bPlaying);
    EXPECT_FALSE(a->mAnimations[1].bPlaying);
}

TEST_F(SceneTest, NaNReadsAsZeroAndInfiniteOrHugeValuesAreClamped)
{
    WriteScene("st", StateScene());
    auto scene = Load("st");
    ValueStore store;
    store.WriteString("SNAME__0", "st");
    // Converting such floats to int directly is undefined in C++, so they must be handled first.
    // The keys hit x, y, the horizontal scale and the inverted alpha in turn.
    store.WriteNumber("S5_0_0", std::numeric_limits<float>::quiet_NaN());
    store.WriteNumber("S6_0_0", std::numeric_limits<float>::infinity());
    store.WriteNumber("S7_0_0", 1e30f);
    store.WriteNumber("S4_0_0", -1e30f);
    EXPECT_TRUE(scene->LoadState(RoundTrip(store), 0));
    McfObject* a = scene->GetObject(0);
    EXPECT_EQ(a->fX, 0);
    // A float cannot hold INT_MAX exactly, so the expected value goes through the same conversion.
    EXPECT_EQ(a->fY, static_cast<float>(INT_MAX));
    EXPECT_EQ(a->fScaleX, static_cast<float>(INT_MAX));
    EXPECT_TRUE(std::isfinite(a->fAlpha));
}

TEST_F(SceneTest, NestedScenesUseTheirOwnSlots)
{
    WriteScene("leaf", Obj(R"(name="x" x="9")"));
    WriteScene("mid", Obj(R"(name="mcf_leaf")"));
    // A nested slot is the parent's slot plus 1000 times the object index plus one. "mid" is
    // object 2 of slot 5, giving 3005, and "leaf" is object 0 of that, giving 4005.
    WriteScene("top", Obj(R"(name="a")") + Obj(R"(name="b")") + Obj(R"(name="mcf_mid")"));
    auto scene = Load("top");
    ValueStore store;
    ASSERT_TRUE(scene->SaveState(store, 5));
    ValueStore read = RoundTrip(store);
    EXPECT_EQ(read.ReadString("SNAME__3005"), "mid");
    EXPECT_EQ(read.ReadString("SNAME__4005"), "leaf");
    EXPECT_EQ(read.ReadNumber("S5_4005_0"), 9);

    Kite::McfFile* leaf = app->GetScene("leaf");
    // The nested scene is fetched from the app and changed there; loading the top scene must
    // restore it two levels down.
    leaf->GetObject(0)->fX = 1;
    EXPECT_TRUE(scene->LoadState(read, 5));
    EXPECT_EQ(leaf->GetObject(0)->fX, 9);
}

TEST_F(SceneTest, ASlotUsedTwiceInOnePassIsSkipped)
{
    // Object 2 of "top" nests "p" (slot 3000); object 0 of "top" nests "q"
    // (slot 1000), whose object 1 nests "r" in slot 1000 + 2000 = 3000 too.
    WriteScene("p", Obj(R"(name="p0" x="1")"));
    WriteScene("r", Obj(R"(name="r0" x="2")"));
    WriteScene("q", Obj(R"(name="q0")") + Obj(R"(name="mcf_r")"));
    WriteScene("top", Obj(R"(name="mcf_q")") + Obj(R"(name="b")") + Obj(R"(name="mcf_p")"));
    auto scene = Load("top");
    ValueStore store;
    ASSERT_TRUE(scene->SaveState(store, 0));
    ValueStore read = RoundTrip(store);
    EXPECT_EQ(read.ReadString("SNAME__1000"), "q");
    // Saving descends into "q" and its nested "r" before it reaches object 2, so "r" claims the
    // slot and "p" is left out.
    EXPECT_EQ(read.ReadString("SNAME__3000"), "r");
    EXPECT_EQ(read.ReadNumber("S5_3000_0"), 2); // only one scene's keys

    Kite::McfFile* p = app->GetScene("p");
    // The value 7 is neither the 1 from the file nor the 2 stored in the slot, so any write to "p"
    // would show.
    p->GetObject(0)->fX = 7;
    EXPECT_TRUE(scene->LoadState(read, 0));
    EXPECT_EQ(app->GetScene("r")->GetObject(0)->fX, 2);
    EXPECT_EQ(p->GetObject(0)->fX, 7); // skipped, not mixed
}

} // namespace
