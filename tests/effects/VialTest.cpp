/*
 * Drives the vial effect on a solid object and checks its mixing time, shake, drift, glow and
 * final action. A fake story, reached through a global query, supplies the flags the effect reads
 * and records the actions it runs. The fixture installs that query before it attaches the effect;
 * the tests then change the flags between updates and read the effect's fields, the object's place
 * or drawn pixels. Time steps are in hundredths of a second, so the default of 100 is one second.
 */
#include "EffectFixture.h"

#include "effects/FxVial.h"
#include "effects/GameStory.h"
#include "base/Random.h"

#include <functional>
#include <set>

namespace {

// The running game's story as the vial sees it.
struct FakeStory : Kite::GameStory {
    std::set<std::string> flags;
    std::vector<std::string> actions;
    // Runs after the action is recorded and while the effect is still inside its own update, so a
    // test can change the object at that very moment.
    std::function<void()> onAction;
    bool IsFlagSet(const std::string& flag) const override { return flags.count(flag) != 0; }
    void ClearFlag(const std::string& flag) override { flags.erase(flag); }
    void RunGlobalAction(const std::string& item, const std::string& action) override
    {
        actions.push_back(item + "." + action);
        if (onAction)
            onAction();
    }
};

// TheStory takes no argument, so the fixture's story reaches it through this pointer.
FakeStory* gStory = nullptr;
Kite::GameStory* TheStory() { return gStory; }

class VialTest : public SolidObjectEffectTest {
protected:
    void SetUp() override
    {
        SolidObjectEffectTest::SetUp();
        gStory = &story;
        Kite::SetGameStoryQuery(&TheStory);
        vial = Attach<CFxVial>("vial");
        ASSERT_NE(vial, nullptr);
    }
    void TearDown() override
    {
        Kite::SetGameStoryQuery(nullptr);
        gStory = nullptr;
        SolidObjectEffectTest::TearDown();
    }
    void Update(float dt = 100) { Kite::FxUpdate(*object, dt); }
    FakeStory story;
    CFxVial* vial = nullptr;
};

struct MixCase {
    std::set<std::string> flags;
    int components, used;
    bool mixes;
};

class VialMix : public VialTest, public ::testing::WithParamInterface<MixCase> {};

// The recipe size comes from the number in VIAL_COMPONENTS, and 2 wins when both 2 and 3 are set.
// Ingredients are counted, not read as numbers: VIAL_USED_1 and VIAL_USED_5 make 2. Mixing needs
// equal counts above zero, so 3 against 4 and 0 against 0 both leave the time at 0.
TEST_P(VialMix, CountsTheRecipeAndTheIngredients)
{
    story.flags = GetParam().flags;
    Update(50);
    EXPECT_EQ(vial->mComponents, GetParam().components);
    EXPECT_EQ(vial->mUsed, GetParam().used);
    EXPECT_FLOAT_EQ(vial->fMixTime, GetParam().mixes ? 0.5f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, VialMix,
    ::testing::Values(MixCase{{"VIAL_COMPONENTS_3", "VIAL_USED_1", "VIAL_USED_2", "VIAL_USED_3"}, 3, 3, true},
                      MixCase{{"VIAL_COMPONENTS_3", "VIAL_USED_1", "VIAL_USED_2", "VIAL_USED_3", "VIAL_USED_4"},
                              3, 4, false},
                      MixCase{{"VIAL_COMPONENTS_2", "VIAL_COMPONENTS_3", "VIAL_USED_1", "VIAL_USED_5"}, 2, 2, true},
                      MixCase{{"VIAL_USED_1"}, 0, 1, false}, MixCase{{}, 0, 0, false}));

TEST_F(VialTest, AnotherIngredientStopsTheMixAndTheGlow)
{
    story.flags = {"VIAL_COMPONENTS_3", "VIAL_USED_1", "VIAL_USED_2", "VIAL_USED_3"};
    Update();
    EXPECT_EQ(vial->mReady, nullptr);
    Update();
    EXPECT_FLOAT_EQ(vial->fMixTime, 2);
    EXPECT_NE(vial->mReady, nullptr);
    story.flags.insert("VIAL_USED_4");
    Update();
    EXPECT_EQ(vial->fMixTime, 0);
    EXPECT_EQ(vial->mReady, nullptr);
}

// The first update clears the flag and sets the full 0.5 s without taking off its own step; the
// second takes off 0.1 s.
TEST_F(VialTest, ShakeIsReadOnceAndLastsHalfASecond)
{
    story.flags = {"VIAL_SHAKE"};
    Update(10);
    EXPECT_TRUE(story.flags.empty());
    EXPECT_FLOAT_EQ(vial->fShake, 0.5f);
    Update(10);
    EXPECT_FLOAT_EQ(vial->fShake, 0.4f);
}

TEST_F(VialTest, AfterSevenSecondsTheSpellRunsAndTheVialStartsOver)
{
    story.flags = {"VIAL_COMPONENTS_1", "VIAL_USED_1"};
    // Seven steps reach exactly 7 s, which is not yet enough; the eighth goes past it.
    for (int i = 0; i < 7; ++i)
        Update();
    EXPECT_TRUE(story.actions.empty());
    Update(); // beyond seven seconds
    EXPECT_EQ(story.actions, std::vector<std::string>{"VIAL.FINISH_SPELL"});
    EXPECT_EQ(vial->fMixTime, 0);
    EXPECT_EQ(vial->mComponents, 0);
    EXPECT_EQ(vial->mUsed, 0);
    EXPECT_EQ(vial->mReady, nullptr);
    // The flags still match: it mixes again.
    Update();
    EXPECT_FLOAT_EQ(vial->fMixTime, 1);
}

TEST_F(VialTest, TheSpellMayRemoveTheVial)
{
    story.flags = {"VIAL_COMPONENTS_1", "VIAL_USED_1"};
    // The effect is taken off its object from inside its own update, so the checks read the object
    // and the story, not the vial.
    story.onAction = [this] { Kite::SetObjectEffect(*object, nullptr); };
    for (int i = 0; i < 8; ++i)
        Update();
    EXPECT_EQ(object->mFx, nullptr);
    EXPECT_EQ(story.actions.size(), 1u);
}

TEST_F(VialTest, WithoutARunningGameNothingHappens)
{
    Kite::SetGameStoryQuery(nullptr);
    story.flags = {"VIAL_COMPONENTS_1", "VIAL_USED_1", "VIAL_SHAKE"};
    Update();
    EXPECT_EQ(vial->fMixTime, 0);
    // VIAL_SHAKE would be gone if the effect had read the story.
    EXPECT_EQ(story.flags.size(), 3u);
}

// A random state whose next draw gives rand() % 5 == 3.
uint32_t StateForJitterOfThree()
{
    for (uint32_t s = 1;; ++s) {
        // Testing a state uses up its draw, so the caller must set the returned state again.
        Kite::SetRandState(s);
        if (Kite::Rand() % 5 == 3)
            return s;
    }
}

TEST_F(VialTest, TheJitterIsTakenBackAfterTheObjectsDraw)
{
    story.flags = {"VIAL_SHAKE"};
    Update(10);
    Kite::SetRandState(StateForJitterOfThree());
    Kite::FxDrawBehind(*object, dc.get());
    EXPECT_EQ(object->fX, 303);
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(object->fX, 300);
    // A whole draw leaves the object where it was.
    object->Draw(dc.get(), nullptr, nullptr);
    EXPECT_EQ(object->fX, 300);

    // Something else moved it meanwhile: that position stays.
    Kite::SetRandState(StateForJitterOfThree());
    Kite::FxDrawBehind(*object, dc.get());
    // Subtracting the jitter of 3 would give 97 here, and restoring the old place would give 300.
    object->fX = 100;
    Kite::FxDraw(*object, dc.get());
    EXPECT_EQ(object->fX, 100);
}

TEST_F(VialTest, TheDriftToTheCentreStays)
{
    story.flags = {"VIAL_COMPONENTS_1", "VIAL_USED_1"};
    for (int i = 0; i < 5; ++i)
        Update(); // five seconds: the drift is complete
    object->Draw(dc.get(), nullptr, nullptr);
    Kite::FxUpdate(*object, 0.01f);
    // Half the 1024 x 768 screen, give or take the last jitter.
    EXPECT_NEAR(object->fX, 512, 0.5);
    EXPECT_NEAR(object->fY, 384, 0.5);
}

TEST_F(VialTest, TheReadyPotionGlowsBehindTheVial)
{
    gImageFlare = MakeSolidImage("data/images/testflare", 80, 0xFFFFFFFF);
    story.flags = {"VIAL_COMPONENTS_1", "VIAL_USED_1"};
    for (int i = 0; i < 4; ++i)
        Update(40);
    ASSERT_NE(vial->mReady, nullptr);
    // A white flare tinted with 200 gives 0xC8 in each channel. Pixel 330 is 30 from the centre,
    // past the vial but within the flare; white at the centre shows that the vial covers its glow.
    vial->mReady->fRed = vial->mReady->fGreen = vial->mReady->fBlue = 200;
    vial->mReady->fTime = 2;
    Clear();
    object->Draw(dc.get(), nullptr, nullptr);
    // The flare reaches 40 pixels around the centre, the vial 20.
    EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu);
    EXPECT_EQ(Pixel(330, 300), 0xC8C8C8u);
    EXPECT_EQ(Pixel(345, 300), 0u);

    story.flags.clear(); // idle: no glow
    Update(10);
    Clear();
    object->Draw(dc.get(), nullptr, nullptr);
    EXPECT_EQ(Pixel(330, 300), 0u);
}

} // namespace
