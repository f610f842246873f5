/*
 * Plays the gear train through presses and frames, and checks the result on the CGears object and
 * on the scene's objects. The fixture starts the scene, and its helpers carry gears from rod to
 * rod until the drive reaches the target, whatever rods the loose gears were dealt at the start.
 * The tests cover the start, the solution, drops, turning speeds, stored keys and the panel that
 * blocks the puzzle. Rods are addressed by their place in the list, which is not the number in
 * their name.
 */
#include "PuzzleFixture.h"

#include "base/ValueStore.h"
#include "puzzles/carry/Gears.h"
#include "support/LogCapture.h"
#include "scene/McfFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Kite::CGears;
using Kite::Gear;

// A gear train: the driver GEAR_RED at (100, 240), the target GEAR_GREEN at
// (340, 240), and between them ROD_1 (180, 240) and ROD_2 (260, 240), 80
// apart, so big gears on both carry the drive across. ROD_3 and ROD_4 lie
// 30 apart; ROD_17 is 60 below the driver (a small gear meshes there).
PuzzleScene GearsScene(const char* name = "gears")
{
    PuzzleScene written(name);
    const float rods[16][2] = {{180, 240}, {260, 240}, {100, 80},  {130, 80},  {250, 80},  {350, 80},
                               {450, 80},  {550, 80},  {100, 420}, {200, 420}, {300, 420}, {400, 420},
                               {500, 420}, {600, 420}, {500, 240}, {100, 300}};
    // There is no ROD_13, so a separate index walks the table. Up to ROD_12 the list index is the
    // number less one, and from ROD_14 on it is the number less two: ROD_17 is index 15, at (100,
    // 300).
    int i = 0;
    for (int n = 1; n <= 17; ++n)
        if (n != 13) {
            written.Disc("ROD_" + std::to_string(n), rods[i][0], rods[i][1], 10, 0xFF202020);
            ++i;
        }
    written.Disc("GEAR_RED", 100, 240, 88, 0xFFC00000);
    written.Disc("GEAR_GREEN", 340, 240, 88, 0xFF00C000);
    // A width of 88 makes a radius of 44 and 52 makes 26. Big gears 80 apart therefore overlap (44
    // + 44 = 88), and so do a big and a small one 60 apart (44 + 26 = 70). The seven loose gears
    // are written below the play area; the puzzle deals them to rods when it starts.
    for (int n = 1; n <= 3; ++n)
        written.Disc("GEAR_BIG_" + std::to_string(n), 600, 600, 88, 0xFF808080);
    for (int n = 1; n <= 4; ++n)
        written.Disc("GEAR_SMALL_" + std::to_string(n), 600, 600, 52, 0xFFA0A0A0);
    written.Add("STATIC", 320, 470, 20, 10);
    written.Add("PANEL", 320, 20, 20, 10, 0xFFFFFFFF, PuzzleScene::Shape::Rect, "t=\"0\"");
    written.Add("MESSAGE_PART", 340, 240, 30, 10, 0xFFFFFF00, PuzzleScene::Shape::Rect, "disabled=\"1\"");
    return written;
}

class GearsTest : public PuzzleTest {
protected:
    // Hides the message part by hand, so that a test can see the puzzle reveal it.
    void StartGears()
    {
        ASSERT_NE(Start(GearsScene(), "gears"), nullptr);
        Object("message_part")->bInvisible = true;
        Frame();
    }
    CGears* Train() const { return As<CGears>(); }
    const Kite::GearRod& Rod(int index) const { return Train()->Rods()[static_cast<size_t>(index)]; }
    // The search begins at 2 to keep the two rods of the bridge clear. Seven loose gears cannot
    // fill the other fourteen rods, so even with two of them excluded a free one is left and the
    // -1 does not reach Rod(), which would index out of range with it.
    int FreeRodBut(std::initializer_list<int> excluded) const
    {
        for (int r = 2; r < 16; ++r) {
            bool skip = false;
            for (int e : excluded)
                skip = skip || e == r;
            if (!skip && !Rod(r).mGear)
                return r;
        }
        return -1;
    }
    // Presses on a gear's centre, then on the rod.
    void CarryTo(const Gear* gear, int rod)
    {
        // The first press takes the gear up and the second sets it down, so the target rod must be
        // empty by then.
        Press(gear->mObject->fX, gear->mObject->fY);
        Press(Rod(rod).mRod->fX, Rod(rod).mRod->fY);
    }
    // There are three loose big gears. BridgeTheGap asks only while its target rod lacks one, so
    // at most one is already on the chain and the result is not null there.
    const Gear* LooseBigGearOffChain() const
    {
        for (const Gear* g : Train()->Gears())
            if (!g->bFixed && g->fRadius == 44 && g != Rod(0).mGear && g != Rod(1).mGear)
                return g;
        return nullptr;
    }
    // What a player does: big gears on the two rods between the fixed ones.
    void BridgeTheGap()
    {
        // A big gear that the deal already put on the rod stays. A small one is moved off first,
        // because it would keep the rod occupied.
        for (int target : {0, 1}) {
            const Gear* there = Rod(target).mGear;
            if (there && there->fRadius == 44)
                continue;
            if (there)
                CarryTo(there, FreeRodBut({0, 1}));
            CarryTo(LooseBigGearOffChain(), target);
        }
    }
};

TEST_F(GearsTest, StartsWithLooseGearsOnRandomFreeRodsAndHidesWhatItDraws)
{
    StartGears();
    int onRods = 0;
    for (const Gear* g : Train()->Gears()) {
        const int rod = Train()->RodIndexOf(g);
        // Only the driver and the target are fixed, and they sit on no rod, for which RodIndexOf
        // gives -1.
        EXPECT_EQ(rod < 0, g->bFixed) << g->mObject->mName;
        if (rod >= 0) {
            ++onRods;
            EXPECT_EQ(g->mObject->fX, Rod(rod).mRod->fX);
            EXPECT_EQ(g->mObject->fHomeY, Rod(rod).mRod->fY);
        }
        EXPECT_TRUE(g->mObject->bHidden);
    }
    // Three big gears and four small ones.
    EXPECT_EQ(onRods, 7);
    for (const Kite::GearRod& rod : Train()->Rods())
        EXPECT_TRUE(rod.mRod->bHidden);
    EXPECT_TRUE(Object("static")->bHidden);
    EXPECT_EQ(Train()->Driver()->fSpeed, 1);
}

TEST_F(GearsTest, CarriedGearsBridgeTheDriveAndTheMessagePartTurns)
{
    StartGears();
    host.strings["GEARS_PUZZLE_INSTRUCTIONS"] = "Gears";
    EXPECT_TRUE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "Gears");
    BridgeTheGap();
    // Each meshing turns the direction round: the driver's 1 becomes -1 on rod 0, 1 on rod 1 and
    // -1 on the target.
    EXPECT_EQ(Rod(0).mGear->fSpeed, -1);
    EXPECT_EQ(Rod(1).mGear->fSpeed, 1);
    EXPECT_EQ(Train()->Target()->fSpeed, -1);
    EXPECT_GE(host.Played("GEAR"), 2);
    // The message part does not appear at the moment the drive closes, but within the next 1.1
    // seconds.
    EXPECT_TRUE(Object("message_part")->bInvisible);
    RunSeconds(1.1f);
    McfObject* message = Object("message_part");
    EXPECT_FALSE(message->bInvisible);
    EXPECT_FALSE(message->IsLocked());
    const float angle = message->fAngle;
    RunSeconds(0.5f);
    EXPECT_NEAR(message->fAngle - angle, -15.0f, 0.5f); // 30 degrees a second, turning back
    EXPECT_FALSE(puzzle->CanSkip());
    EXPECT_EQ(puzzle->GetInstructions(), "");
    // After three seconds of turning no more input is taken.
    RunSeconds(2);
    const Gear* loose = Rod(0).mGear;
    Press(loose->mObject->fX, loose->mObject->fY);
    EXPECT_EQ(Train()->CarriedIndex(), -1);
    EXPECT_TRUE(host.fired.empty()); // the script reacts to the message part
}

TEST_F(GearsTest, OtherStartsAreSolvedAlike)
{
    // Each generator state deals the gears differently, so BridgeTheGap meets other mixtures of
    // empty, small and big on its two rods.
    for (uint32_t state : {11u, 60000u, 123u}) {
        StartFromState(GearsScene(), "gears", state);
        Object("message_part")->bInvisible = true;
        Frame();
        BridgeTheGap();
        RunSeconds(1.1f);
        EXPECT_FALSE(Object("message_part")->bInvisible) << state;
    }
}

TEST_F(GearsTest, AGearDropsOnTheLaterOfTwoRodsOrGoesHome)
{
    StartGears();
    // Clear ROD_3 and ROD_4 (list 2 and 3).
    for (int r : {2, 3})
        if (const Gear* g = Rod(r).mGear)
            CarryTo(g, FreeRodBut({2, 3}));
    // Both rods must be free for the choice between them to mean anything. Excluding both above
    // keeps the gear from one from landing on the other.
    ASSERT_EQ(Rod(2).mGear, nullptr);
    ASSERT_EQ(Rod(3).mGear, nullptr);
    const Gear* gear = Train()->Gears().back();
    const int from = Train()->RodIndexOf(gear);
    Press(gear->mObject->fX, gear->mObject->fY);
    EXPECT_EQ(Train()->CarriedIndex(), static_cast<int>(Train()->Gears().size()) - 1);
    // The point (115, 80) is 15 from ROD_3 at x 100 and 15 from ROD_4 at x 130. The tie goes to
    // the later in the list, index 3.
    Move(115, 80);
    Press(115, 80);
    EXPECT_EQ(Train()->RodIndexOf(gear), 3);
    EXPECT_EQ(Rod(from).mGear, nullptr);
    // Dropped where no rod is free: back to the rod it came from.
    Press(gear->mObject->fX, gear->mObject->fY);
    // The nearest rod to this point is at (600, 420), about 122 away, too far to catch the gear.
    Move(620, 300);
    Press(620, 300);
    EXPECT_EQ(Train()->RodIndexOf(gear), 3);
    EXPECT_EQ(gear->mObject->fX, 130);
    EXPECT_EQ(gear->mObject->fY, 80);
}

// The field fSpeed holds only the direction here; the angle turned depends on the radius as well.
TEST_F(GearsTest, TurningSpeedsFollowTheRadii)
{
    StartGears();
    const Gear* small = nullptr;
    for (const Gear* g : Train()->Gears())
        if (g->fRadius == 26)
            small = g;
    // Rod 15 is the one 60 below the driver. Any other gear on it has to leave before the small
    // one can be set down.
    if (Rod(15).mGear && Rod(15).mGear != small)
        CarryTo(Rod(15).mGear, FreeRodBut({15}));
    if (Rod(15).mGear != small)
        CarryTo(small, 15);
    ASSERT_EQ(Rod(15).mGear, small);
    EXPECT_EQ(small->fSpeed, -1);
    Frame();
    const float driver0 = Train()->Driver()->mObject->fAngle, small0 = small->mObject->fAngle;
    Run(50); // one second
    EXPECT_NEAR(Train()->Driver()->mObject->fAngle - driver0, 30.0f, 0.1f);
    // A smaller gear turns faster by the ratio of the radii, with a further factor of 1.14: 30 *
    // 44 / 26 * 1.14 is about 57.9 degrees in the second, against the driver's 30.
    EXPECT_NEAR(small->mObject->fAngle - small0, -30.0f * 44 / 26 * 1.14f, 0.1f);
    // A carried gear drives nothing.
    Press(small->mObject->fX, small->mObject->fY);
    EXPECT_EQ(small->fSpeed, 0);
}

TEST_F(GearsTest, StoreKeysRoundTripInListOrder)
{
    StartGears();
    BridgeTheGap();
    ValueStore store;
    ASSERT_TRUE(puzzle->Save(store));
    ValueStore read;
    ASSERT_TRUE(read.Parse(store.Serialize()));
    const auto& gears = Train()->Gears();
    for (size_t i = 0; i < gears.size(); ++i) {
        const std::string index = std::to_string(i);
        EXPECT_EQ(read.ReadString(("gear_name__" + index).c_str()), gears[i]->mObject->mName);
        // This holds for the gear on rod 0 too, although its key is left out, because a missing
        // number reads as 0.
        EXPECT_EQ(read.ReadNumber(("gear_rod_id__" + index).c_str()), Train()->RodIndexOf(gears[i]));
    }
    EXPECT_EQ(read.ReadNumber("gear_rod_id__0"), -1); // the driver
    // A gear on rod 0 writes no rod key.
    for (size_t i = 0; i < gears.size(); ++i)
        if (Train()->RodIndexOf(gears[i]) == 0) {
            EXPECT_EQ(read.Numbers().count("gear_rod_id__" + std::to_string(i)), 0u);
        }
    // Rods and names are copied out now, since the gears belong to the puzzle and gears refers
    // into it; neither may be used after the reset below.
    std::vector<int> rods;
    for (const Gear* g : gears)
        rods.push_back(Train()->RodIndexOf(g));
    std::vector<std::string> names;
    for (const Gear* g : gears)
        names.push_back(g->mObject->mName);

    // A new visit: the scene state first, then the puzzle's keys.
    scene->SaveState(store, 0);
    ValueStore game;
    ASSERT_TRUE(game.Parse(store.Serialize()));
    puzzle.reset();
    LoadScene("gears");
    // Here the object state is loaded before the puzzle is made, so the puzzle starts on objects
    // that are already restored.
    ASSERT_TRUE(scene->LoadState(game, 0));
    puzzle = Kite::MakeScreenPuzzle("gears", scene, host);
    ASSERT_TRUE(puzzle->Load(game));
    for (size_t i = 0; i < names.size(); ++i) {
        const Gear* g = Train()->FindGear(names[i]);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Train()->RodIndexOf(g), rods[i]) << names[i];
        if (rods[i] >= 0) {
            // A gear placed by Load sits one pixel to the right of its rod, while one set down by
            // hand sits exactly on it.
            EXPECT_EQ(g->mObject->fX, Rod(rods[i]).mRod->fX + 1);
        }
    }
    EXPECT_EQ(Train()->Target()->fSpeed, -1);
    Object("message_part")->bInvisible = true;
    RunSeconds(1.1f);
    EXPECT_FALSE(Object("message_part")->bInvisible);
}

// Each entry is bad in its own way: an unknown name, rod 99 of a list of 16, a negative rod, a NaN
// without a name, and 1e30, which no int can hold. None of them may move a gear, and the foreign
// key must not disturb the load.
TEST_F(GearsTest, BadStoreEntriesAreSkipped)
{
    StartGears();
    const Gear* gear = Train()->Gears()[2];
    const int rodBefore = Train()->RodIndexOf(gear);
    std::vector<int> before;
    for (const Gear* g : Train()->Gears())
        before.push_back(Train()->RodIndexOf(g));
    ValueStore store;
    store.WriteString("gear_name__1", "gear_nonsense");
    store.WriteNumber("gear_rod_id__1", 4);
    store.WriteNumber("gear_rod_id__2", 99);
    store.WriteString("gear_name__2", gear->mObject->mName.c_str());
    store.WriteNumber("gear_rod_id__3", -7);
    store.WriteString("gear_name__3", "gear_big_1");
    store.WriteNumber("gear_rod_id__4", std::nanf(""));
    store.WriteNumber("gear_rod_id__5", 1e30f);
    store.WriteString("gear_name__5", "gear_small_1");
    store.WriteString("foreign", "x");
    ValueStore read;
    ASSERT_TRUE(read.Parse(store.Serialize()));
    ASSERT_TRUE(puzzle->Load(read));
    std::vector<int> after;
    for (const Gear* g : Train()->Gears())
        after.push_back(Train()->RodIndexOf(g));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Train()->RodIndexOf(gear), rodBefore);
}

TEST_F(GearsTest, BadEntriesAreNamedWithTheProfileFile)
{
    StartGears();
    ValueStore store;
    store.WriteNumber("gear_rod_id__1", 4);
    store.WriteString("gear_name__1", "gear_nonsense");
    store.WriteNumber("gear_rod_id__2", 99);
    store.WriteNumber("gear_rod_id__3", std::nanf(""));
    // The store goes through a real file here, because the messages are expected to name the path
    // it was loaded from.
    const std::string path = dir.Path() + "/2.profile";
    ASSERT_TRUE(store.SaveToPath(path));
    ValueStore read;
    ASSERT_TRUE(read.LoadFromPath(path));
    // The capture begins after the file is read, so the counts cover what the puzzle's Load
    // reports.
    LogCapture log(LogCapture::Written::Forgotten);
    ASSERT_TRUE(puzzle->Load(read));
    EXPECT_EQ(log.Count({path, "gear entry 1 names no gear"}), 1) << log.All();
    EXPECT_EQ(log.Count({path, "gear entry 2 names no rod"}), 1) << log.All();
    EXPECT_EQ(log.Count({path, "gear_rod_id_", "not a number"}), 1) << log.All();
}

TEST_F(GearsTest, APanelInFrontStopsInputAndDrawing)
{
    StartGears();
    Object("panel")->fAlpha = 255;
    EXPECT_FALSE(puzzle->CanSkip());
    const Gear* g = Train()->Gears()[2];
    Press(g->mObject->fX, g->mObject->fY);
    EXPECT_EQ(Train()->CarriedIndex(), -1);
    Frame();
    EXPECT_EQ(Pixel(ScreenX(100), 240), 0u); // the driver is not drawn
    // The block lasts only as long as the panel shows: with its alpha back at 0 the next frame
    // draws the driver again.
    Object("panel")->fAlpha = 0;
    Frame();
    EXPECT_NE(Pixel(ScreenX(100), 240), 0u);
}

} // namespace
