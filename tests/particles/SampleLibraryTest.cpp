/*
 * Feeds the sample game's particle file through the library loader and steps three of its effects,
 * checking the values of the sprites they draw.
 */
#include "ParticleTestSupport.h"

// The sample game's library loads and every effect in it runs and draws.
TEST_F(ParticleTest, SampleGameEffectsRunAndDraw)
{
    std::string text = ReadTestFile(std::string(KITE_GAME_SOURCE_DIR) + "/data/particles/data.xml");
    ASSERT_FALSE(text.empty());
    dir.Write("data/particles/data.xml", text);
    // Written in lower case above and loaded in mixed case, so the lookup must ignore case.
    ASSERT_TRUE(library.Load("Data/Particles/Data.xml"));
    EXPECT_EQ(library.Shapes().size(), 3u);
    Pfx::SetUpdateFrequency(80);
    for (const char* path : {"common/sparkle", "common/smoke", "common/fire"}) {
        RecordingManager manager;
        manager.SetScreenSize(1366, 768);
        Start(path, manager);
        // At 80 updates a second, 240 updates are three seconds of effect time.
        for (int i = 0; i < 240; ++i)
            manager.Update();
        EXPECT_GT(manager.DrawAll(), 5u) << path;
        for (const DrawnSprite& d : manager.drawn) {
            ASSERT_NE(d.sprite, nullptr);
            EXPECT_GT(d.scaleX, 0.0f) << path;
            EXPECT_GE(d.alpha, 0.0f) << path;
            EXPECT_LE(d.alpha, 1.0f) << path;
            EXPECT_LT(d.frame, static_cast<float>(d.sprite->GetFramesCount())) << path;
        }
    }
}
