#pragma once
// What the puzzle fuzz targets share: a hidden window with a software
// renderer and the drawing context at the 1366 x 768 logical size, an
// application base for images, an opaque atlas for the scene "fuzz", and a
// host that answers flags from a bit set and records nothing.
#include "app/AppBase.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "puzzles/PuzzleHost.h"
#include "support/FuzzGameFolder.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

class FuzzPuzzleHost : public Kite::PuzzleHost {
public:
    static constexpr const char* kFlags[] = {"HAVE_FREQ",   "RADAR_FIXED", "PLAY_SWAP_WIRES", "CURTAIN_OPEN",
                                             "MONKEYS",     "MONKEY_HAND", "VIRUS_FOUND",     "CORRECTSEQUENCE",
                                             "FUSE_SET",    "BOMB_PASS",   "WHEELSOLUTION",   "KEYPADCLUE"};
    uint32_t flags = 0;
    int fired = 0;

    void FireAction(const std::string&) override { ++fired; }
    bool IsFlagSet(const std::string& flag) override
    {
        for (size_t i = 0; i < std::size(kFlags); ++i)
            if (flag == kFlags[i])
                return (flags >> i) & 1;
        return false;
    }
    void Tip(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void PlaySound(const std::string&) override {}
    void SetCursor(const std::string&) override {}
    std::string GetString(const std::string& key) override { return key; }
    std::unique_ptr<Kite::Image> LoadImage(const std::string& path) override
    {
        return std::unique_ptr<Kite::Image>(gAppBase ? gAppBase->GetImage(path) : nullptr);
    }
    bool IsPointBlocked(int, int) override { return false; }
    int Difficulty() override { return 1; }
    int LogicalWidth() override { return 1366; }
    int LogicalHeight() override { return 768; }
};

struct FuzzPuzzleScreen {
    // Makes the game folder (with the atlas of the scene "fuzz" and the
    // clue pictures) and the screen; call once.
    void Prepare(const char* name)
    {
        PrepareFuzzGameFolder(name, "function CheckGlobal(c, h) return 0 end");
        // A 64 x 64 opaque atlas as an uncompressed TGA found through a
        // placeholder ".gif".
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 64;
        tga[14] = 64;
        tga[16] = 32;
        tga[17] = 0x28;
        for (int i = 0; i < 64 * 64; ++i)
            tga += std::string("\x80\xC0\x40\xFF", 4);
        WriteFuzzFile("data/fuzz/fuzz.tga", tga);
        WriteFuzzFile("data/fuzz/fuzz.gif", "placeholder");
        WriteFuzzFile("data/pics/freq_hint.tga", tga);
        WriteFuzzFile("data/pics/freq_hint.gif", "placeholder");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        gWindow = SDL_CreateWindow("", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN);
        gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
        app = std::make_unique<Kite::AppBase>();
        app->mRenderer = gRenderer;
        dc.SetRenderer(gRenderer);
        dc.SetWindowSize(1366, 768);
        gDrawContext = &dc;
    }
    std::unique_ptr<Kite::AppBase> app;
    DrawContext dc;
};
