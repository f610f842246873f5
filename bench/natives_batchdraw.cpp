// Frame time of a script that draws 2048 sprites through "batchdraw" (one
// call per object to collect its quad, one call to draw the batch), against
// the same quads built and handed to the drawing context straight from C++
// in the same run. Each frame is cleared, drawn, presented and waited for;
// frames alternate and the figures are medians.
// Goal: the script's frame at most 1.25 x the C++ frame on the software
// renderer; on the accelerated renderer at most 8 ms (half a frame), its
// ratio to the C++ frame printed beside it.
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "GameFolderView.h"
#include "app/GameApp.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "natives/LuaBatch.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "script/LuaHost.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The Lua loop in BatchScene runs to a literal 2047 and the report text says 2048, so both change
// together with this count.
constexpr int kObjects = 2048;

// Builds the folder the scene loads from, with common.lua copied from the game's sources and a
// generated batch.xml.
fs::path MakeGameFolder()
{
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/kite-bench-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::create_directories(dir / "data" / "lua");
    fs::create_directories(dir / "data" / "lua_auto");
    fs::create_directories(dir / "data" / "xml");
    fs::copy(fs::path(KITE_GAME_SOURCE_DIR) / "data" / "lua" / "common.lua", dir / "data" / "lua" / "common.lua");
    std::string xml = "<resource>";
    // Lays the objects out 64 to a row, 20 apart across and 22 down, cycling through 16 frames.
    // Object 130 gets x = 20 + 2 * 20 = 60, y = 20 + 2 * 22 = 64 and frame x = 2 * 16 = 32, and as
    // a multiple of 5 it also gets a="30".
    for (int i = 0; i < kObjects; ++i) {
        const int frame = i % 16;
        xml += "<object><properties name=\"o" + std::to_string(i) + "\" x=\"" + std::to_string(20 + (i % 64) * 20) +
               "\" y=\"" + std::to_string(20 + (i / 64) * 22) + "\"" + (i % 5 == 0 ? " a=\"30\"" : "") +
               "/><frame x=\"" + std::to_string(frame * 16) + "\" y=\"0\" w=\"16\" h=\"16\"/></object>";
    }
    xml += "</resource>";
    bench::WriteFile(dir / "data" / "xml" / "batch.xml", xml);
    return dir;
}

// Sixteen 16 x 16 frames side by side, matching the frame offsets 0 to 240 in the XML. The caller
// owns the image.
Kite::Image* MakeAtlas()
{
    auto* image = new Kite::MemoryImage();
    image->SetSize(256, 16);
    uint32_t* bits = image->GetBits();
    // Opaque pixels with red following x and green following y, both staying within a byte: x =
    // 32, y = 4 gives 0xFF204080.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            bits[y * 256 + x] = 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x80;
    image->CommitBits();
    return image;
}

class BatchScene {
public:
    BatchScene(SDL_Window* window, SDL_Renderer* renderer) : mView(window, renderer, MakeGameFolder())
    {
        // The name matches the batch.xml written by MakeGameFolder. The XML names no image, so the
        // atlas is put in by hand below.
        mScene = std::make_unique<Kite::McfFile>("batch", false);
        mScene->bImagesPending = false;
        mScene->mAtlas.reset(MakeAtlas());
        RunLuaString("function batchframe() for i = 0, 2047 do batchdraw(i) end batchdraw() end");
    }
    ~BatchScene()
    {
        // The globals are cleared before the scene and then the view are destroyed, so none is
        // left pointing at a dead object.
        SetLuaGraphics(nullptr);
        SetLuaContext(nullptr, nullptr);
        gDrawContext = nullptr;
        mScene.reset();
    }

    static void Clear(SDL_Renderer* renderer)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    void ScriptFrame(SDL_Renderer* renderer)
    {
        Clear(renderer);
        SetLuaGraphics(&mView.dc);
        SetLuaContext(mScene.get(), nullptr);
        CallLuaFunction("batchframe", mScene.get(), nullptr);
        SetLuaGraphics(nullptr);
        // Flushed inside the frame, so that the queued triangles reach the renderer before the
        // caller presents.
        mView.dc.Flush();
    }

    void NativeFrame(SDL_Renderer* renderer)
    {
        Clear(renderer);
        Kite::Image* atlas = mScene->mAtlas.get();
        mView.dc.SetColorizeImages(false);
        // Quads are rebuilt every frame, so the baseline pays for building as well as drawing;
        // each is two triangles.
        for (auto& object : mScene->mObjects) {
            object->BuildQuad(atlas, mScene.get());
            mView.dc.DrawTriangles(atlas, object->mQuad, 2);
        }
        mView.dc.Flush();
    }

private:
    // Declared before mScene, so the game folder and view exist when the scene loads and outlive
    // it.
    bench::GameFolderView mView;
    std::unique_ptr<Kite::McfFile> mScene;
};

void BatchDrawFrame(benchmark::State& state, bench::RendererKind kind)
{
    // Declared before the scene, so the window and renderer outlive everything that draws with
    // them.
    bench::Stage stage(kind);
    if (!stage.ReadyFor(state))
        return;
    SDL_Renderer* renderer = stage.Renderer();
    BatchScene scene(stage.Window(), renderer);
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            scene.ScriptFrame(renderer);
            SDL_RenderPresent(renderer);
            bench::FinishDrawing(renderer);
        },
        [&] {
            scene.NativeFrame(renderer);
            SDL_RenderPresent(renderer);
            bench::FinishDrawing(renderer);
        });
    // One more frame, untimed, is checked before it is presented, because SDL doesn't keep the
    // back buffer's contents after a present.
    scene.ScriptFrame(renderer);
    stage.CheckDrawn(state);
    SDL_RenderPresent(renderer);

    const double scriptMs = bench::Median(rounds.work) * 1000, nativeMs = bench::Median(rounds.baseline) * 1000;
    state.counters["script_ms"] = scriptMs;
    state.counters["cpp_ms"] = nativeMs;
    state.counters["batch_left"] = gLuaBatch.count;
    const std::string what = "the script's frame of 2048 objects on " + stage.DriverName() + " (medians)";
    const std::string baseline = "the same quads from C++";
    // The accelerated renderer is held to a fixed 8 ms, the software one to a ratio: a C++ frame
    // of 4 ms allows the script 5 ms.
    if (kind == bench::RendererKind::Accelerated)
        bench::ReportUpperGoalWithBaseline(state, what, scriptMs, 8.0, "ms", baseline, nativeMs);
    else
        bench::ReportRatioToBaseline(state, what, scriptMs, "ms", baseline, nativeMs, 1.25);
}

} // namespace

int main(int argc, char** argv)
{
    // Takes argc by address, so it comes before the remaining arguments go to RunBenchmarks.
    const auto kinds = bench::RenderersFromOption(&argc, argv);
    for (bench::RendererKind kind : kinds)
        benchmark::RegisterBenchmark((std::string("BatchDrawFrame/") + bench::KindName(kind)).c_str(), BatchDrawFrame,
                                     kind)
            ->UseManualTime()
            ->Iterations(60)
            ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
