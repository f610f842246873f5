// The running game's cut-scenes and object videos: INTRO, OVERLAY,
// INTROSTOP, INTROSPEED, the video step of PLAY, CYCLE and STOP, the end,
// loop and first-frame actions of the screens' "INIT" items, the videos a
// save stops, and the vial following the game's flags.
#include "GameFixture.h"

#include "ClipFixtures.h"
#include "base/Globals.h"
#include "base/ValueStore.h"
#include "effects/FxVial.h"
#include "graphics/DrawContext.h"
#include "menu/Intro.h"
#include "scene/EffectMaker.h"
#include "scene/McfObject.h"
#include "support/TgaFiles.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {

const makeclip::Rgb kRed{255, 0, 0};

// An opaque 16 x 16 image as an uncompressed 32-bit TGA (found through a
// placeholder ".gif").
std::string SolidTga() { return MakeTga(16, 16, std::vector<uint32_t>(16 * 16, 0xFF408040u)); }

class CutSceneGameTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        for (const char* name : {"brief", "other"})
            dir.Write(std::string("video/") + name + ".ogv",
                      cliptest::MakeSolidClip(16, 16, 30, std::vector<makeclip::Rgb>(3, kRed)));
        dir.Write("video/long.ogv", cliptest::MakeSolidClip(16, 16, 10, std::vector<makeclip::Rgb>(40, kRed)));
        dir.Write("video/fire.ogv", cliptest::MakeSolidClip(16, 16, 30, std::vector<makeclip::Rgb>(6, kRed)));
        dir.Write("data/xml/introgui.xml", "<resource/>");
        dir.Write("data/hall/hall.tga", SolidTga()); // the atlas the objects are cut from
        dir.Write("data/hall/hall.gif", "placeholder");
        dir.Write("data/lua/introgui.lua", "class_introgui = {} inits = 0\n"
                                           "function class_introgui._init() inits = inits + 1 end");
        WriteScene("hall",
                   Obj("VIDEO_fire") + Obj("lamp"),
                   "<init script=\"\">" + Act("FINISH_BRIEF", "SET=brief_done") + Act("FINISH_FIRE", "SET=fire_done") +
                       Act("FRAME_1_FIRE", "SET=fire_shown") + Act("LOOP_LONG", "SET=long_looped") + "</init>");
        dir.Write("data/xml/main.xml",
                  "<items><item name=\"INIT\">" + Act("FINISH_OTHER", "SET=other_done") + "</item>"
                  "<item name=\"VIAL\">" + Act("FINISH_SPELL", "SET=spell_done") + "</item></items>");
        WriteList({"hall"});
        StartGame();
        Kite::InstallGameMenu(&menu);
    }
    void TearDown() override
    {
        Kite::RemoveGameMenu(&menu);
        GameTest::TearDown();
    }
    Kite::Intro* Playing() { return dynamic_cast<Kite::Intro*>(game->mIntro.get()); }
    // Updates the game's cut-scene as the running game does until it has
    // begun to end; false after a generous deadline.
    bool UntilEnding()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (game->mIntro && !game->mIntro->IsEnding() && std::chrono::steady_clock::now() < end) {
            game->mIntro->UpdateAndFireEvents(100, game.get(), &Scene());
            if (game->mIntro)
                game->mIntro->Draw(nullptr, &Scene());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !game->mIntro || game->mIntro->IsEnding();
    }
};

TEST_F(CutSceneGameTest, IntroPlaysAFullScreenCutSceneAndReplacesTheOldOne)
{
    app->SetString("SUBTITLE", "old");
    ASSERT_TRUE(Run("INTRO=brief"));
    ASSERT_NE(Playing(), nullptr);
    EXPECT_FALSE(Playing()->bInScene);
    EXPECT_TRUE(Playing()->bCanSkip);
    EXPECT_TRUE(Playing()->HasClip());
    EXPECT_EQ(app->GetString("SUBTITLE"), "");
    ASSERT_TRUE(Run("INTRO=long"));
    EXPECT_EQ(game->mIntro->GetVideoName(), "long");
}

TEST_F(CutSceneGameTest, OverlayStartsOverTheScreensThenSwitchesVideos)
{
    app->GetScene("introgui"); // loaded (its own "_init") before the command
    const float inits = GetLuaNumber("inits");
    ASSERT_TRUE(Run("OVERLAY=long"));
    ASSERT_NE(Playing(), nullptr);
    EXPECT_TRUE(Playing()->bInScene);
    EXPECT_EQ(GetLuaNumber("inits"), inits + 1);
    Kite::CutScene* overlay = game->mIntro.get();
    overlay->SetFade(0.25f);
    ASSERT_TRUE(Run("OVERLAY=brief"));
    EXPECT_EQ(game->mIntro.get(), overlay);
    EXPECT_EQ(overlay->GetVideoName(), "brief");
    EXPECT_EQ(overlay->GetFade(), 1);
    EXPECT_EQ(GetLuaNumber("inits"), inits + 1);

    ASSERT_TRUE(Run("INTROSPEED=0.5"));
    EXPECT_FLOAT_EQ(Playing()->fSpeedFactor, 0.5f);
    ASSERT_TRUE(Run("INTROSTOP"));
    EXPECT_TRUE(overlay->IsStopped());
    game->mIntro.reset();
    ASSERT_TRUE(Run("INTROSTOP INTROSPEED=2")); // no cut-scene: nothing
}

TEST_F(CutSceneGameTest, TheEndRunsTheScreensFinishActionOrTheGlobalOne)
{
    Screens().bFadeHold = true;
    ASSERT_TRUE(Run("INTRO=brief"));
    ASSERT_TRUE(UntilEnding());
    EXPECT_TRUE(Flag("brief_done"));
    EXPECT_TRUE(Screens().bSavePending);
    EXPECT_FALSE(Screens().bFadeHold);

    ASSERT_TRUE(Run("INTRO=other"));
    ASSERT_TRUE(UntilEnding());
    EXPECT_TRUE(Flag("other_done"));
}

TEST_F(CutSceneGameTest, AFinishActionMayStartTheNextCutScene)
{
    WriteScene("hall", Obj("lamp"), "<init script=\"\">" + Act("FINISH_BRIEF", "INTRO=long") + "</init>");
    StartGame();
    ASSERT_TRUE(Run("INTRO=brief"));
    Kite::CutScene* first = game->mIntro.get();
    ASSERT_TRUE(UntilEnding());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (game->mIntro.get() == first && std::chrono::steady_clock::now() < end)
        game->mIntro->UpdateAndFireEvents(10, game.get(), &Scene());
    ASSERT_NE(game->mIntro, nullptr);
    EXPECT_EQ(game->mIntro->GetVideoName(), "long");
}

TEST_F(CutSceneGameTest, ALoopingOverlayRunsItsLoopAction)
{
    dir.Write("video/long.xml", "<settings><int name=\"LOOP\" val=\"1\"/></settings>");
    ASSERT_TRUE(Run("OVERLAY=long"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Flag("long_looped") && std::chrono::steady_clock::now() < end) {
        game->mIntro->UpdateAndFireEvents(50, game.get(), &Scene());
        game->mIntro->Draw(nullptr, &Scene());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Flag("long_looped"));
}

TEST_F(CutSceneGameTest, PlayCycleAndStopDriveAnObjectsVideo)
{
    McfObject& fire = Object("video_fire");
    ASSERT_TRUE(Run("PLAY=VIDEO_fire"));
    ASSERT_NE(fire.mVideo, nullptr);
    EXPECT_TRUE(fire.mVideo->IsClipPlaying());
    EXPECT_TRUE(fire.mVideo->IsInScene());
    ASSERT_TRUE(Run("STOP=VIDEO_fire"));
    EXPECT_EQ(fire.mVideo, nullptr);
    ASSERT_TRUE(Run("PAUSE=VIDEO_fire"));
    ASSERT_NE(fire.mVideo, nullptr); // opened, waiting
    EXPECT_FALSE(fire.mVideo->IsClipPlaying());
    ASSERT_TRUE(Run("CYCLE=VIDEO_fire"));
    EXPECT_TRUE(fire.mVideo->IsClipPlaying());
    ASSERT_TRUE(Run("PLAY=lamp"));
    EXPECT_EQ(Object("lamp").mVideo, nullptr);
}

TEST_F(CutSceneGameTest, AnObjectVideoFiresItsFirstFrameAction)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("game video", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    app->mRenderer = renderer;
    {
        DrawContext dc;
        dc.SetRenderer(renderer);
        dc.SetWindowSize(64, 64);
        gDrawContext = &dc;
        Kite::McfFile& hall = Scene();
        ASSERT_TRUE(Run("PLAY=VIDEO_fire"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Flag("fire_shown") && std::chrono::steady_clock::now() < end) {
            hall.Update(1);
            hall.Draw(&dc, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(Flag("fire_shown"));
        gDrawContext = nullptr;
    }
    game.reset();
    app.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(CutSceneGameTest, ASaveStopsTheOverlayAndTheObjectVideos)
{
    ASSERT_TRUE(Run("OVERLAY=long PLAY=VIDEO_fire"));
    Screens().bSaving = true;
    Screens().StopGameVideo();
    Screens().StopSceneVideos();
    EXPECT_FALSE(game->mIntro->IsStopped());
    EXPECT_NE(Object("video_fire").mVideo, nullptr);

    Screens().bSaving = false;
    Screens().StopGameVideo();
    EXPECT_TRUE(game->mIntro->IsStopped());
    EXPECT_TRUE(game->mIntro->IsEnding());
    Screens().StopSceneVideos();
    EXPECT_EQ(Object("video_fire").mVideo, nullptr);
    EXPECT_TRUE(Flag("fire_done"));
}

// The CANSKIP setting sends "_start" to the skip scene, whose script may
// switch the very player that reads the settings to another video (OVERLAY
// while an overlay plays, CYCLE on an object video): the settings walk and
// the open that ran it stop there, and the player shows the video opened
// last with its own settings (the sanitizer build catches any touch of the
// replaced settings document).
TEST_F(CutSceneGameTest, ASkipSceneThatSwitchesVideosEndsTheOpenThatAskedIt)
{
    struct Case {
        const char* before;  // puts the player in place
        const char* command; // opens the video whose settings switch
        const char* script;  // what the skip scene's "_start" runs once
        bool overlay;        // the game's cut-scene, else the object's video
        const char* shown;
        bool clip;
        int dx;
    } cases[] = {
        {"OVERLAY=long", "OVERLAY=brief", "OVERLAY=other", true, "other", true, 3},
        {"OVERLAY=long", "OVERLAY=brief", "OVERLAY=missing", true, "missing", false, 0},
        {"PAUSE=VIDEO_fire", "CYCLE=VIDEO_fire", "CYCLE=VIDEO_fire", false, "fire", true, 7},
    };
    // The switching rows come first: what follows them belongs to a
    // document that the switch replaced.
    const std::string switching = "<settings><int name=\"CANSKIP\" val=\"1\"/><int name=\"DX\" val=\"7\"/>"
                                  "<int name=\"SCALE\" val=\"50\"/></settings>";
    dir.Write("video/brief.xml", switching);
    dir.Write("video/fire.xml", switching);
    dir.Write("video/other.xml", "<settings><int name=\"DX\" val=\"3\"/></settings>");
    app->GetScene("introgui");
    ASSERT_TRUE(RunLuaString("function class_introgui._start() local s = switch switch = nil "
                             "if s then console(s) end end"));
    Screens().ChangeScreen(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        game->mIntro.reset();
        Object("video_fire").mVideo.reset();
        ASSERT_TRUE(RunLuaString("switch = nil"));
        ASSERT_TRUE(Run(c.before));
        ASSERT_TRUE(RunLuaString(std::string("switch = '") + c.script + "'"));
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(LuaText("switch"), "<nil>") << "the switch ran";
        Kite::CutScene* shown = c.overlay ? game->mIntro.get() : Object("video_fire").mVideo.get();
        auto* player = dynamic_cast<Kite::Intro*>(shown);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetVideoName(), c.shown);
        EXPECT_EQ(player->HasClip(), c.clip);
        EXPECT_EQ(player->mOffsetX, c.dx);
        if (c.clip) {
            // The rest of the open ran for the video shown.
            EXPECT_EQ(player->mVideoWidth, 16);
            EXPECT_EQ(player->mBoxWidth, c.dx == 7 ? 8 : 16);
        }
    }
}

// A full-screen cut-scene is saved by name and plays again from its start
// after the load, in place of one the screen's enter actions made; an
// overlay is stopped by the save and not saved; a saved name that leaves the
// game folder opens nothing.
TEST_F(CutSceneGameTest, ASavedFullScreenCutSceneComesBackAtTheLoad)
{
    struct Case {
        const char* command;
        bool saved;
    };
    for (const Case& c : {Case{"INTRO=long", true}, Case{"OVERLAY=long", false}}) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Run(c.command));
        ValueStore written, store;
        ASSERT_TRUE(game->Save(written));
        ASSERT_TRUE(store.Parse(written.Serialize()));
        EXPECT_EQ(store.ReadNumber("bIntro") > 0, c.saved);
        EXPECT_EQ(store.ReadString("mIntro"), c.saved ? "long" : "");

        ASSERT_TRUE(Run("INTRO=other"));
        ASSERT_TRUE(game->Load(store));
        if (c.saved) {
            ASSERT_NE(Playing(), nullptr);
            EXPECT_EQ(Playing()->GetVideoName(), "long");
            EXPECT_FALSE(Playing()->bInScene);
            EXPECT_TRUE(Playing()->bCanSkip);
            EXPECT_TRUE(Playing()->HasClip());
        } else {
            EXPECT_EQ(game->mIntro, nullptr);
        }
        game->mIntro.reset();
    }

    ValueStore written, unsafe;
    written.WriteFlag("bIntro", true);
    written.WriteString("mIntro", "../long");
    written.WriteInt("mScreenSelect->mID", Screens().mKind);
    ASSERT_TRUE(unsafe.Parse(written.Serialize()));
    ASSERT_TRUE(game->Load(unsafe));
    if (Playing()) {
        EXPECT_FALSE(Playing()->HasClip());
    }
}

TEST_F(CutSceneGameTest, TheVialMixesFromTheGamesFlagsAndCastsItsSpell)
{
    McfObject& lamp = Object("lamp");
    Kite::SetObjectEffect(lamp, Kite::MakeObjectEffect(&lamp, "vial", 1));
    ASSERT_NE(dynamic_cast<CFxVial*>(lamp.mFx.get()), nullptr);
    ASSERT_TRUE(Run("SET=VIAL_COMPONENTS_2 SET=VIAL_USED_1 SET=VIAL_USED_2 SET=VIAL_SHAKE"));
    for (int i = 0; i < 8; ++i)
        Scene().Update(100);
    EXPECT_FALSE(Flag("VIAL_SHAKE"));
    EXPECT_TRUE(Flag("spell_done"));
}

} // namespace
