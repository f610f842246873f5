#pragma once
#include "GameFixture.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "sound/SoundTestSupport.h"
#include "support/DrawingStart.h"
#include "support/HiddenRenderer.h"
#include "support/JpegFiles.h"

#include <SDL.h>

#include <vector>

// A scene object centred at (x, y) with one w x h frame at the atlas's
// corner, optionally with a script block.
inline std::string At(const std::string& name, int x, int y, int w, int h, const std::string& script = "",
                      const std::string& actions = "", const std::string& more = "")
{
    std::string block;
    if (!script.empty() || !actions.empty())
        block = "<script script=\"" + script + "\">" + actions + "</script>";
    return "<object><properties name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" " + more + ">" + block + "</properties><frame x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
           std::to_string(h) + "\"/></object>";
}

// The running game on a small world of screens written by the test: the
// full screens "room" and "cellar", the close-up "room_zi_1" of the room,
// the inventory "items", the panel "gui_panel" whose script records the
// events it gets, the frame "frame_big" and the "cursors". Atlases are
// JPEG files of one colour; frames are driven at a fixed step on the
// software renderer and input goes through the running game.
class ScreenTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHiddenRenderer("screens", 1366, 768, window, renderer));
        dc = StartDrawing(renderer, 1366, 768);
        ResetZoom();
        WriteWorld();
    }

    void TearDown() override
    {
        game.reset();
        app.reset();
        gDrawContext = nullptr;
        dc.reset();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        gRenderer = nullptr;
        gWindow = nullptr;
        ResetZoom();
        GameTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // One colour atlas (0xRRGGBB) for the scene, and an optional
    // background of another.
    void Atlas(const std::string& scene, uint32_t rgb, int w = 200, int h = 200)
    {
        dir.Write("data/" + scene + "/" + scene + ".jpg", MakeJpeg(w, h, std::vector<uint32_t>(size_t(w * h), rgb)));
    }
    void Background(const std::string& scene, uint32_t rgb, int w, int h)
    {
        dir.Write("data/" + scene + "/" + scene + "_bg.jpg",
                  MakeJpeg(w, h, std::vector<uint32_t>(size_t(w * h), rgb)));
    }
    void Sound(const std::string& name) { dir.Write("sounds/" + name + ".wav", MakeWav(64)); }

    void WriteWorld()
    {
        dir.Write("default.xml", "<variables><string name=\"LOCALE\" val=\"en\"/></variables>");
        dir.Write("en/lang.xml", "<variables/>");
        WriteList({"room", "room_zi_1", "cellar"});
        WriteScene("room",
                   At("bottle_2", 100, 100, 40, 40, "", Act("CLICK", "SET=bottle")) +
                       At("lamp2", 200, 100, 40, 40, "", Act("CLICK", "SET=lamp")) +
                       At("key_red_1", 300, 100, 40, 40, "", Act("CLICK", "SET=keyred")) +
                       At("door", 400, 100, 40, 40) +
                       At("zi_1", 500, 100, 40, 40, "CURSOR=magnify", Act("CLICK", "NAV=ROOM_ZI_1")) +
                       At("nav_cellar", 600, 100, 40, 40, "CURSOR=hand", Act("CLICK", "NAV=CELLAR")) +
                       "<object><properties name=\"key\" dummy=\"true\"><script script=\"\">" +
                       Act("APPLY", "IFHAVE=key REMOVE=key HIDE=door SET=door_open", "door") +
                       "</script></properties></object>",
                   "<init script=\"TRANSITION=1\">" + Act("ENTER", "SET=room_in") + Act("LEAVE", "SET=room_out") +
                       "</init>");
        WriteScene("room_zi_1",
                   At("box", 320, 240, 100, 100, "", Act("CLICK", "SET=box")) +
                       At("nav_back", 320, 400, 40, 40, "", Act("CLICK", "NAV=PARENT")),
                   "<init script=\"PARENT=ROOM\"/>");
        WriteScene("cellar", At("crate", 300, 300, 60, 60, "", Act("CLICK", "SET=crate") + Act("HINT_ME", "")),
                   "<init script=\"\">" + Act("ENTER", "SET=cellar_in") + "</init>");
        WriteScene("items", At("key", 40, 20, 30, 30) + At("_key", 40, 20, 30, 30) + At("lens", 90, 20, 30, 30));
        dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
        WriteScene("frame_big", At("frame", 512, 320, 660, 500) + At("close", 820, 90, 40, 40));
        WriteScene("gui_panel", At("hint", 1300, 720, 60, 40));
        WriteScene("cursors", At("cursor", 0, 0, 16, 16) + At("magnify", 0, 0, 16, 16) + At("hand", 0, 0, 16, 16) +
                                  At("down", 0, 0, 16, 16));
        dir.Write("data/lua/gui_panel.lua", "class_gui_panel = {}\n"
                                            "panel_events = ''\n"
                                            "for _, e in ipairs({'_bbt', '_leave', '_clearitem', '_teleport', "
                                            "'_menupressed', '_back', '_tutorialstart', '_drawinterface'}) do\n"
                                            "  class_gui_panel[e] = function() panel_events = panel_events .. e .. ' ' end\n"
                                            "end\n");
        Atlas("room", 0xC02020);
        Atlas("room_zi_1", 0x20C020);
        Atlas("cellar", 0x2020C0);
        Atlas("items", 0xC0C020);
        Atlas("frame_big", 0x808080, 700, 520);
        Atlas("gui_panel", 0x20C0C0);
        Atlas("cursors", 0xFFFFFF, 20, 20);
    }

    // The game, loaded whole, with the logical screen of 1366 x 768; one
    // frame is run so that the first screen is entered and drawn.
    Kite::Player& Start()
    {
        StartApp();
        app->mWidth = 1366;
        app->mHeight = 768;
        app->mRenderer = renderer;
        StartGame(true);
        Screens().ChangeScreen(0);
        Screens().fBlackAlpha = 0;
        Frame();
        return *game;
    }

    // One frame at the fixed step of 2 hundredths: update, then draw onto a
    // black target.
    void Frame(float step = 2)
    {
        game->Update(step);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        game->Draw(dc.get());
        dc->Flush();
    }
    void Frames(int count, float step = 2)
    {
        for (int i = 0; i < count; ++i)
            Frame(step);
    }
    // A click as the frame loop passes it: a move, a frame that finds the
    // object under the pointer, a press and a release.
    void Click(int x, int y, int button = 1)
    {
        game->MouseMove(x, y);
        Frame();
        game->MouseDown(x, y, button);
        game->MouseUp(x, y, button);
    }
    // Frames until the fades and zooms have settled.
    void Settle()
    {
        for (int i = 0; i < 200 && (Screens().fBlackAlpha > 0 || Screens().mPendingScreen != -1 ||
                                    Screens().bClosing || (ActiveIsCloseUp() && Screens().fZoomProgress < 1));
             ++i)
            Frame();
    }
    // Leaves the active close-up at once, as the callers that must do so:
    // the change twice, then the closing mark cleared.
    void LeaveCloseUp()
    {
        Kite::ScreenEntry* active = Screens().ActiveScreen();
        const int parent = Screens().FindScreen(active->mParentName);
        Screens().ChangeScreen(parent);
        Screens().ChangeScreen(parent);
        Screens().bClosing = false;
    }
    bool ActiveIsCloseUp() { return Screens().ActiveScreen()->IsCloseUp(); }
    int Active() { return Screens().ActiveScreenID; }
    std::string Bar() { return app->GetString("BLACKBARTEXT"); }
    std::string PanelEvents() { return LuaText("panel_events"); }
    void ClearPanelEvents() { luaL_dostring(gLuaState, "panel_events = ''"); }

    uint32_t Pixel(int x, int y)
    {
        return ReadPixel(renderer, x, y);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawContext> dc;
};
