// Decoded 1366 x 768 pictures per second: the clip layer (decoding worker,
// colour conversion to RGB, the queue) against Debian's ffmpeg decoding the
// same clip to nothing ("-c:v theora ... -f null"), in the same run. The
// clips are made here when the program starts. Run by hand:
//   build/bench/bench_video_decode
#include "ClipWriter.h"
#include "Pictures.h"
#include "video/VideoManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kFrames = 120;

struct BenchClip {
    std::string path;
    int frames = 0;
};

// "scene": the sample game's drawn night scene (smooth, like a cut-scene);
// "busy": fine noise in every picture (a hard case for any decoder).
const BenchClip& Clip(const std::string& kind)
{
    // A temporary folder, removed at exit.
    struct Folder {
        std::string path;
        Folder()
        {
            path = (std::filesystem::temp_directory_path() / "kite-video-bench-XXXXXX").string();
            if (!mkdtemp(path.data()))
                std::abort();
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    static BenchClip scene, busy;
    BenchClip& c = kind == "busy" ? busy : scene;
    if (c.frames == 0) {
        makeclip::ClipSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.fpsNumerator = 30;
        s.quality = 40;
        s.keyframeInterval = 64;
        makeclip::ClipWriter writer(s);
        for (int k = 0; k < kFrames; ++k) {
            makeclip::Picture p = kind == "busy" ? makeclip::NoisePicture(kWidth, kHeight, k)
                                                 : makeclip::LanternScene(kWidth, kHeight, k, kFrames);
            writer.AddFrame(p.data(), kWidth * 3);
        }
        c.path = folder.path + "/" + kind + ".ogv";
        if (!makeclip::SaveFile(c.path, writer.Finish()))
            std::abort();
        c.frames = kFrames;
    }
    return c;
}

void ClipLayer(benchmark::State& state, const std::string& kind)
{
    const BenchClip& c = Clip(kind);
    Kite::Video::Manager manager(1);
    int64_t frames = 0;
    for (auto _ : state) {
        Kite::Video::VideoClip* clip = manager.CreateVideoClip(c.path);
        if (!clip) {
            state.SkipWithError("the clip cannot be opened");
            return;
        }
        const float step = 1.0f / clip->GetFps();
        while (!clip->IsDone()) {
            if (Kite::Video::VideoFrame* f = clip->GetNextFrame()) {
                benchmark::DoNotOptimize(f->GetBuffer()[0]);
                clip->PopFrame();
                clip->Update(step);
                ++frames;
            } else {
                std::this_thread::yield();
            }
        }
        manager.DestroyVideoClip(clip);
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void Ffmpeg(benchmark::State& state, const std::string& kind, const char* threads)
{
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const BenchClip& c = Clip(kind);
    const std::string command =
        std::string("ffmpeg -v error -nostdin -threads ") + threads + " -c:v theora -i '" + c.path + "' -f null -";
    int64_t frames = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        frames += c.frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(ClipLayer, scene, std::string("scene"))->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Ffmpeg, scene_threads_auto, std::string("scene"), "0")
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Ffmpeg, scene_threads_1, std::string("scene"), "1")
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(ClipLayer, busy, std::string("busy"))->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Ffmpeg, busy_threads_auto, std::string("busy"), "0")
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Ffmpeg, busy_threads_1, std::string("busy"), "1")
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
