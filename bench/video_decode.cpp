// Decoded 1366 x 768 pictures per second: the clip layer (decoding worker,
// colour conversion to RGB on a second thread, the queue) against Debian's
// ffmpeg doing the same work: decoding the same clip and converting every
// picture to RGBA ("-c:v theora ... -pix_fmt rgba -f null"), with one
// thread for decoding and one for filtering (goal: the clip layer at least
// 0.9 of its speed) and as shipped (threads chosen by ffmpeg), in the same
// rounds, alternating. ffmpeg is started with posix_spawn (no shell); each
// side's start-up is measured on a one-picture clip of the same size and
// subtracted. Wall time gives the speeds; wall and CPU time per picture are
// printed for every side (the child's CPU time from wait4, the clip layer's
// own from getrusage), and so is the clip layer's decoder alone (libtheora
// through the clip decoder, no conversion), the serial floor of the clip
// layer. ffmpeg is a baseline of this bench only: without it the clip
// layer's figures are printed and no verdict. The clips are made here when
// the program starts. Run by hand:
//   build/bench/bench_video_decode
#include "BenchRenderer.h"
#include "ClipWriter.h"
#include "Pictures.h"
#include "base/FileUtil.h"
#include "video/ClipDecoder.h"
#include "video/VideoManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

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
    static BenchClip scene, busy, one;
    BenchClip& c = kind == "busy" ? busy : kind == "one" ? one : scene;
    const int count = kind == "one" ? 1 : kFrames;
    if (c.frames == 0) {
        makeclip::ClipSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.fpsNumerator = 30;
        s.quality = 40;
        s.keyframeInterval = 64;
        makeclip::ClipWriter writer(s);
        for (int k = 0; k < count; ++k) {
            makeclip::Picture p = kind == "busy" ? makeclip::NoisePicture(kWidth, kHeight, k)
                                                 : makeclip::LanternScene(kWidth, kHeight, k, kFrames);
            writer.AddFrame(p.data(), kWidth * 3);
        }
        c.path = folder.path + "/" + kind + ".ogv";
        if (!makeclip::SaveFile(c.path, writer.Finish()))
            std::abort();
        c.frames = count;
    }
    return c;
}

double CpuSeconds(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Plays a clip through the clip layer as fast as pictures come; answers the
// pictures taken and adds the process's CPU time to *cpu.
int PlayThrough(Kite::Video::Manager& manager, const std::string& path, double* cpu)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    Kite::Video::VideoClip* clip = manager.CreateVideoClip(path);
    if (!clip)
        return -1;
    int frames = 0;
    const float step = 1.0f / clip->GetFps();
    while (!clip->IsDone()) {
        if (Kite::Video::VideoFrame* f = clip->GetNextFrame()) {
            benchmark::DoNotOptimize(f->GetBuffer()[0]);
            clip->PopFrame();
            clip->Update(step);
            ++frames;
        } else {
            // Waits without spinning, so that the CPU figure is the clip
            // layer's work.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    manager.DestroyVideoClip(clip);
    getrusage(RUSAGE_SELF, &after);
    *cpu += CpuSeconds(after) - CpuSeconds(before);
    return frames;
}

// The clip decoder alone on a clip, no conversion; answers the pictures.
int DecodeOnly(const std::string& path)
{
    Kite::Video::ClipDecoder decoder;
    if (!decoder.Open(OpenFile(path, "rb")))
        return -1;
    int frames = 0;
    while (decoder.DecodeNext() == Kite::Video::ClipDecoder::Result::Picture) {
        benchmark::DoNotOptimize(decoder.Picture()[0].data[0]);
        ++frames;
    }
    return frames;
}

// ffmpeg decoding a clip and converting every picture to RGBA, no shell;
// with one thread for the decoder and one for the filters, or with the
// threads it chooses itself; answers false when it cannot run; adds the
// child's CPU time to *cpu.
bool RunFfmpeg(const std::string& path, bool oneThread, double* cpu)
{
    std::vector<std::string> args = {"ffmpeg", "-v", "error", "-nostdin"};
    if (oneThread)
        args.insert(args.end(), {"-threads", "1", "-filter_threads", "1"});
    args.insert(args.end(), {"-c:v", "theora", "-i", path, "-pix_fmt", "rgba", "-f", "null", "-"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    *cpu += CpuSeconds(usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One round: start-up on the one-picture clip, then the whole clip, for the
// clip layer, its decoder alone, ffmpeg with one thread and ffmpeg as
// shipped.
void AgainstFfmpeg(benchmark::State& state, const std::string& kind)
{
    const BenchClip& c = Clip(kind);
    const BenchClip& one = Clip("one");
    Kite::Video::Manager manager(1);
    std::vector<double> ours, single, shipped, oursCpu, singleCpu, shippedCpu, decoder;
    bool haveFfmpeg = true;
    for (auto _ : state) {
        double cpu0 = 0, cpu1 = 0;
        double t0 = bench::Now();
        PlayThrough(manager, one.path, &cpu0);
        double t1 = bench::Now();
        const int frames = PlayThrough(manager, c.path, &cpu1);
        double t2 = bench::Now();
        if (frames != c.frames) {
            state.SkipWithError("the clip layer did not deliver every picture");
            return;
        }
        ours.push_back((t2 - t1) - (t1 - t0));
        oursCpu.push_back(cpu1 - cpu0);
        state.SetIterationTime(t2 - t1);
        t0 = bench::Now();
        DecodeOnly(one.path);
        t1 = bench::Now();
        DecodeOnly(c.path);
        t2 = bench::Now();
        decoder.push_back((t2 - t1) - (t1 - t0));
        for (const bool oneThread : {true, false}) {
            if (!haveFfmpeg)
                break;
            double s0 = 0, s1 = 0;
            t0 = bench::Now();
            haveFfmpeg = RunFfmpeg(one.path, oneThread, &s0);
            t1 = bench::Now();
            if (haveFfmpeg && !RunFfmpeg(c.path, oneThread, &s1)) {
                state.SkipWithError("ffmpeg failed on the clip");
                return;
            }
            t2 = bench::Now();
            (oneThread ? single : shipped).push_back((t2 - t1) - (t1 - t0));
            (oneThread ? singleCpu : shippedCpu).push_back(s1 - s0);
        }
    }
    const double n = c.frames - 1; // the one-picture clip's picture is subtracted with its start-up
    const double o = bench::Median(ours);
    state.counters["clip_layer_fps"] = n / o;
    state.counters["clip_layer_ms_per_picture"] = o / n * 1e3;
    state.counters["clip_layer_cpu_ms_per_picture"] = bench::Median(oursCpu) / n * 1e3;
    state.counters["decoder_alone_fps"] = n / bench::Median(decoder);
    state.counters["vs_decoder_alone"] = bench::Median(decoder) / o;
    if (!haveFfmpeg) {
        state.SetLabel(kind + ": ffmpeg is not installed (Debian package ffmpeg): the clip layer's figures only, "
                              "no baseline and no verdict");
        return;
    }
    const double s = bench::Median(single), m = bench::Median(shipped);
    state.counters["ffmpeg_1_thread_fps"] = n / s;
    state.counters["ffmpeg_1_ms_per_picture"] = s / n * 1e3;
    state.counters["ffmpeg_1_cpu_ms_per_picture"] = bench::Median(singleCpu) / n * 1e3;
    state.counters["ffmpeg_shipped_fps"] = n / m;
    state.counters["ffmpeg_shipped_ms_per_picture"] = m / n * 1e3;
    state.counters["ffmpeg_shipped_cpu_ms_per_picture"] = bench::Median(shippedCpu) / n * 1e3;
    state.counters["vs_ffmpeg_shipped"] = m / o;
    bench::ReportRatioToBaseline(state, kind + ", clip layer speed (wall, start-up subtracted, medians)", n / o, "fps",
                                 "ffmpeg decoding and converting to RGBA with one thread", n / s, 0.9, true);
}

} // namespace

BENCHMARK_CAPTURE(AgainstFfmpeg, scene, std::string("scene"))
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstFfmpeg, busy, std::string("busy"))
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
