// Feeds arbitrary bytes to a cut-scene player as the settings file of a real
// clip, then runs 100 updates and draws. The first byte chooses the player's
// use (full screen, overlay, object video) and the clip (plain or the alpha
// layout); the logical screen is small so that drawing stays cheap.
#include "ClipWriter.h"
#include "Pictures.h"
#include "base/Globals.h"
#include "app/GameApp.h"
#include "graphics/DrawContext.h"
#include "menu/Intro.h"
#include "support/FuzzGameFolder.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Encodes four 24 x 16 frames in memory and returns the finished clip as bytes. Plain frames
// differ only in red, which runs 0, 60, 120, 180 and so stays within a byte; the alpha frames are
// all alike.
std::string Clip(bool alphaLayout)
{
    makeclip::ClipSettings s;
    s.width = 24;
    s.height = 16;
    s.fpsNumerator = 30;
    makeclip::ClipWriter writer(s);
    for (int k = 0; k < 4; ++k) {
        makeclip::Picture p = alphaLayout ? makeclip::AlphaLayoutPicture(24, 16, {200, 40, 10})
                                          : makeclip::SolidPicture(24, 16, {static_cast<uint8_t>(k * 60), 90, 30});
        writer.AddFrame(p.data(), 24 * 3);
    }
    return writer.Finish();
}

struct Player {
    std::unique_ptr<Kite::GameApp> app;
    std::unique_ptr<DrawContext> dc;
};

// Runs once for the whole process, through the static in the entry point. The renderer must exist
// before the application and the drawing context are filled in, because both are given its
// pointer.
Player& Prepare()
{
    static Player player;
    PrepareFuzzGameFolder("video-settings", "function CheckGlobal(c, h) return 0 end");
    WriteFuzzFile("video/plain.ogv", Clip(false));
    WriteFuzzFile("video/glass_.ogv", Clip(true));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        std::abort();
    gWindow = SDL_CreateWindow("fuzz", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    gRenderer = gWindow ? SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!gRenderer)
        std::abort();
    player.app = std::make_unique<Kite::GameApp>();
    player.app->mRenderer = gRenderer;
    player.app->mWidth = player.app->mWindowWidth = kWidth;
    player.app->mHeight = player.app->mWindowHeight = kHeight;
    player.dc = std::make_unique<DrawContext>();
    player.dc->SetRenderer(gRenderer);
    player.dc->SetWindowSize(kWidth, kHeight);
    gDrawContext = player.dc.get();
    return player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Player& player = Prepare();
    if (size < 1)
        return 0;
    // One byte carries independent choices: the bit of value 4 picks the clip, the bit of value 8
    // a skip half-way, the remainder by 3 the use. Mode 13 gives the glass clip, a skip and
    // remainder 1, so both inScene and playing are true.
    const uint8_t mode = data[0];
    const char* name = (mode & 4) ? "glass" : "plain";
    WriteFuzzFile(std::string("video/") + name + ".xml", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool inScene = (mode % 3) != 0;
    const bool playing = (mode % 3) != 2;
    OwnedPtr<Kite::Intro> intro = Kite::OwnIntro(new Kite::Intro(player.app.get(), name, true, inScene, false, playing));
    intro->SetBox(5, 6, 20, 10);
    for (int i = 0; i < 100; ++i) {
        // The steps cycle through 1, 2 and 3, so the 100 passes advance the player by 199 in all.
        intro->UpdateAndFireEvents(static_cast<float>(1 + i % 3), nullptr, nullptr);
        intro->Draw(player.dc.get(), nullptr);
        if (i == 50 && (mode & 8))
            intro->Command("SKIP", "");
    }
    // The context outlives this call, so anything still pending is flushed while the intro exists.
    player.dc->Flush();
    return 0;
}
