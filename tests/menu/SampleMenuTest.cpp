#include "MenuFixture.h"

#include "game/CommandCode.h"

#include <lua.hpp>

#include <filesystem>

// The sample game's title screen and dialogs, played through the engine.
// The script functions that reach the menu, the dialogs and the game
// ("cmd", "domodal", "endmodal", "setstring", "console", "executecmd") are
// stood in for here by small bindings onto the same engine calls.

namespace {

namespace fs = std::filesystem;

std::vector<std::string> consoleLog;

Kite::MainMenu* BoardMenu()
{
    return gApp && gApp->mBoard ? gApp->mBoard->GetMainMenu() : nullptr;
}

std::string Text(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                           ? lua_tolstring(L, index, &length)
                           : nullptr;
    return text ? std::string(text, length) : std::string();
}

int Cmd(lua_State* L)
{
    if (Kite::MainMenu* menu = BoardMenu())
        static_cast<Kite::CEventListener*>(menu)->Command(Text(L, 1), Text(L, 2));
    return 0;
}

int DoModal(lua_State* L)
{
    Kite::McfFile* scene = gLuaScene;
    McfObject* object = gLuaObject;
    const int answer = Kite::ShowDialog(Text(L, 1), true, true);
    RestoreLuaContext(scene, object);
    lua_pushinteger(L, answer);
    return 1;
}

int EndModal(lua_State* L)
{
    Kite::EndDialog(Text(L, 1), static_cast<int>(lua_tonumber(L, 2)));
    return 0;
}

int SetString(lua_State* L)
{
    if (gAppBase)
        gAppBase->SetString(Text(L, 1), Text(L, 2));
    return 0;
}

int Console(lua_State* L)
{
    consoleLog.push_back(Text(L, 1));
    return 0;
}

int ExecuteCmd(lua_State* L)
{
    Kite::MainMenu* menu = BoardMenu();
    Kite::Player* game = menu ? menu->mPlayer.get() : nullptr;
    const bool done = game && game->ExecuteCommand(Kite::CommandCodeFromKeyword(Text(L, 1)), Text(L, 2), nullptr,
                                                   nullptr, nullptr, false);
    lua_pushinteger(L, done ? 1 : 0);
    return 1;
}

class SampleMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        const fs::path source(KITE_GAME_SOURCE_DIR);
        const fs::path target(dir.Path());
        for (const char* entry : {"default.xml", "en", "data/xml", "data/lua", "data/mainmenu", "data/loading",
                                  "data/newplayer", "data/deleteplayer", "data/backtomenu", "data/cursors"})
            fs::copy(source / entry, target / entry, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        consoleLog.clear();
    }

    void StartSample()
    {
        StartRenderer();
        StartMenuApp();
        lua_register(gLuaState, "cmd", Cmd);
        lua_register(gLuaState, "domodal", DoModal);
        lua_register(gLuaState, "endmodal", EndModal);
        lua_register(gLuaState, "setstring", SetString);
        lua_register(gLuaState, "console", Console);
        lua_register(gLuaState, "executecmd", ExecuteCmd);
        gFrameMillis = 0;
        gTimeStep = 1.0f;
        app->mWidgetManager->AddWidget(&hook);
        app->CreateBoard();
        ASSERT_TRUE(RunFrame());
        ASSERT_NE(Menu(), nullptr);
        PassOpeningVideo(*Menu());
    }

    // A click at a point of a scene's layout (the title's offset is 0 at
    // the game width; dialogs are centred).
    void Click(int x, int y)
    {
        app->mWidgetManager->MouseMove(x, y);
        app->mWidgetManager->MouseDown(x, y, 1);
        app->mWidgetManager->MouseUp(x, y, 0);
    }
    static int DialogX(int x) { return x + (gAppBase->mWidth - gAppBase->mGameWidthNoWidescreen) / 2; }

    // Types the text, one character a frame from the given frame on, then
    // Return.
    void TypeDuringWait(const std::string& text, int from)
    {
        hook.frames = 0;
        hook.hook = [this, text, from](float) {
            const int k = hook.frames - from;
            if (k >= 0 && k < static_cast<int>(text.size()))
                app->mWidgetManager->KeyChar(static_cast<unsigned char>(text[static_cast<size_t>(k)]));
            else if (k == static_cast<int>(text.size()))
                app->mWidgetManager->KeyChar(13);
        };
    }

    bool Hidden(const char* name) { return Menu()->FindObject(name)->bHidden; }
};

TEST_F(SampleMenuTest, NewPlayerIsTypedInItsDialogAndListedWithItsPlayTime)
{
    StartSample();
    EXPECT_TRUE(Hidden("slot1"));
    EXPECT_FALSE(Hidden("newplayer"));

    TypeDuringWait("Ann", 5);
    Click(300, 570); // "New player": the dialog waits inside this click
    EXPECT_TRUE(Kite::gDialogStack.empty());
    EXPECT_EQ(Menu()->mProfileName, "Ann");
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ann");
    EXPECT_FALSE(Hidden("slot1"));
    const McfObject* slot = Menu()->FindObject("slot1");
    EXPECT_EQ(slot->mFrame, Menu()->GetFrameIndex(slot->mNameIndex, 1)); // marked as current
    EXPECT_EQ(app->GetString("SLOT1"), "Ann   00:00");
    EXPECT_TRUE(Hidden("slot2"));
}

TEST_F(SampleMenuTest, DeletingAsksFirst)
{
    StartMenuApp();
    WriteProfile(0, "Bob", 3725);
    WriteProfile(1, "Cid", 60);
    SceneTest::TearDown(); // the sample starts afresh with these profiles
    app.reset();
    StartSample();
    ASSERT_EQ(Menu()->mProfiles.size(), 2u);
    EXPECT_EQ(app->GetString("SLOT1"), "Bob   01:02");

    // No: nothing changes.
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 30)
            Click(DialogX(592), 450);
    };
    Click(506, 300);
    EXPECT_EQ(app->GetString("DELETEASK"), "Delete Bob?");
    EXPECT_EQ(Menu()->mProfiles.size(), 2u);

    // Yes: the profile goes.
    hook.frames = 0;
    hook.hook = [this](float) {
        if (hook.frames == 30)
            Click(DialogX(432), 450);
    };
    Click(506, 300);
    ASSERT_EQ(Menu()->mProfiles.size(), 1u);
    EXPECT_EQ(Menu()->mProfiles[0].mName, "Cid");
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), "");
    EXPECT_FALSE(Hidden("slot1"));
    EXPECT_TRUE(Hidden("slot2"));
}

TEST_F(SampleMenuTest, PlayStartsTheGameAndQuitShutsDown)
{
    StartSample();
    Click(683, 430);
    EXPECT_TRUE(Menu()->bStarting);
    EXPECT_EQ(Menu()->mProfileName, "Player");
    EXPECT_TRUE(Menu()->mProfile.bDifficultySelected);
    Menu()->bStarting = false;
    Click(683, 510);
    EXPECT_EQ(consoleLog, std::vector<std::string>{"shutdown"});
}

TEST_F(SampleMenuTest, EscapeInTheGameAsksBeforeGoingBackToTheMenu)
{
    StartSample();
    Kite::McfFile* panel = app->GetScene("gui_panel");
    ASSERT_TRUE(panel->bLoaded);
    bool askedModal = false;
    hook.frames = 0;
    hook.hook = [&](float) {
        if (hook.frames == 2)
            askedModal = Kite::IsModalDialogOpen() && Kite::TopDialog()->mDialogName == "backtomenu";
        if (hook.frames == 30)
            Click(DialogX(432), 450); // Yes
    };
    EXPECT_TRUE(panel->SendEvent("_menupressed"));
    EXPECT_TRUE(askedModal);
    EXPECT_EQ(consoleLog, std::vector<std::string>{"QUIT"});
    EXPECT_TRUE(Kite::gDialogStack.empty());
}

// A new player typed on the title screen starts the game: the loading
// screen, the hall with its opening cut-scene (skipped), the key from the
// cabinet on the door, the garden behind the black fade and the path on to
// the hearth, saved as the game goes.
TEST_F(SampleMenuTest, ANewPlayerWalksFromTheTitleThroughTheHallToTheHearth)
{
    fs::copy(fs::path(KITE_GAME_SOURCE_DIR), fs::path(dir.Path()),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Straight to the title: no splash screens, no opening video.
    for (const auto& entry : fs::directory_iterator(fs::path(dir.Path()) / "data/images"))
        if (entry.path().filename().string().rfind("splash", 0) == 0)
            fs::remove(entry.path());
    fs::remove(fs::path(dir.Path()) / "video/preintro.ogv");
    StartSample();
    TypeDuringWait("Ann", 5);
    Click(300, 570);
    ASSERT_EQ(Menu()->mProfileName, "Ann");
    hook.hook = nullptr;

    Click(683, 430); // Play
    ASSERT_TRUE(Menu()->bStarting);
    for (int i = 0; i < 400 && (Menu()->bStarting || !Menu()->mPlayer); ++i)
        ASSERT_TRUE(RunFrame());
    ASSERT_NE(Menu()->mPlayer, nullptr);
    ASSERT_FALSE(Menu()->bStarting);
    Kite::Player& game = *Menu()->mPlayer;
    Kite::ScreenSelect& screens = *game.mScreenSelect;
    ASSERT_EQ(screens.ScreenCount(), 6);
    EXPECT_EQ(screens.ActiveScreenID, screens.FindScreen("HALL"));
    EXPECT_TRUE(game.IsFlagSet("HALL_VISITED")) << "loadcomplete entered the hall";

    // The opening cut-scene of the first entry, skipped as its skip button
    // does.
    ASSERT_NE(game.mIntro, nullptr);
    EXPECT_EQ(game.mIntro->GetVideoName(), "intro");
    Menu()->Command("SKIP", "");
    for (int i = 0; i < 400 && game.mIntro; ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_EQ(game.mIntro, nullptr);

    // Runs an item's action of the active screen as a click would.
    auto act = [&](const char* itemName, const char* action) {
        Kite::ScriptItem* item = game.FindItem(itemName, screens.ActiveScreen());
        ASSERT_NE(item, nullptr) << itemName;
        const int index = item->FindActionByName(action);
        ASSERT_GE(index, 0) << itemName << " " << action;
        game.RunCommands(item->mActions[static_cast<size_t>(index)].mCommands, item, false);
    };
    auto until = [&](const char* screen) {
        const int target = screens.FindScreen(screen);
        for (int i = 0; i < 400 && screens.ActiveScreenID != target; ++i)
            ASSERT_TRUE(RunFrame());
        EXPECT_EQ(screens.ActiveScreenID, target) << screen;
    };

    act("zi_1", "CLICK");
    until("HALL_ZI_1");
    act("key", "CLICK");
    act("nav_back", "CLICK");
    until("HALL");
    act("key", "APPLY");
    EXPECT_TRUE(game.IsFlagSet("door_opened"));
    for (int i = 0; i < 400 && !game.IsFlagSet("hall_done"); ++i)
        ASSERT_TRUE(RunFrame());
    EXPECT_TRUE(game.IsFlagSet("hall_done"));
    act("door_open", "CLICK");
    until("GARDEN");
    EXPECT_TRUE(game.IsFlagSet("GARDEN_VISITED"));
    act("to_hearth", "CLICK");
    until("HEARTH");
    EXPECT_TRUE(game.IsFlagSet("HEARTH_VISITED"));

    // The change between the full screens saved the game into Ann's profile.
    ValueStore written;
    ASSERT_TRUE(written.Load("0.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ann");
    EXPECT_GT(written.ReadNumber("mItems.size"), 0);
    EXPECT_EQ(game.CallDepth(), 0);
}

} // namespace
