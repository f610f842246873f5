// Decoded 1366 x 768 pictures per second: the clip layer (decoding worker,
// colour conversion to RGB on a second thread, the queue) against the same
// steps done with the plain libraries in this process, on this thread: the
// file read with stdio, its pages and packets cut by libogg, every picture
// decoded by libtheora and converted to RGB by libyuv (the conversion the
// clip layer uses). Both answer the same last picture, checked once after
// the timed rounds. Goal: the clip layer at least 0.9 of the plain
// libraries' speed (its threads and queue may not cost more than they
// win). Each side's start-up is measured on a one-picture clip of the same
// size and subtracted; the sides alternate in the same rounds. Wall time
// gives the speeds; CPU time per picture is printed for the clip layer
// (getrusage, every thread), and so is its decoder alone (libtheora through
// the clip decoder, no conversion). Where Debian's ffmpeg is installed, it
// runs in the same rounds too, decoding and converting every picture to
// RGBA with one thread and as shipped (started with posix_spawn, no shell;
// its CPU time from wait4): figures only, the verdict is against the plain
// libraries. The clips are made here when the program starts. Run by hand:
//   build/bench/bench_video_decode
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "ClipWriter.h"
#include "Pictures.h"
#include "base/FileUtil.h"
#include "video/ClipDecoder.h"
#include "video/VideoManager.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    static const bench::TempFolder folder(
        (std::filesystem::temp_directory_path() / "kite-video-bench-XXXXXX").string());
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
        c.path = folder.Path() + "/" + kind + ".ogv";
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
// pictures taken and adds the process's CPU time to *cpu. With last, every
// picture is copied there (for the check, not in a timed round).
int PlayThrough(Kite::Video::Manager& manager, const std::string& path, double* cpu,
                std::vector<unsigned char>* last = nullptr)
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
            if (last)
                last->assign(f->GetBuffer(), f->GetBuffer() + static_cast<size_t>(f->GetWidth()) * f->GetHeight() * 3);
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

// The same steps with the plain libraries, on this thread: the file read
// with stdio, libogg cutting pages and packets, libtheora decoding every
// picture, libyuv converting its visible part to RGB (red first) into rgb.
// Answers the pictures, or -1 when the clip cannot be read.
int PlainLibraries(const std::string& path, std::vector<unsigned char>& rgb)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream{};
    bool haveStream = false;
    th_info info;
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    int frames = 0;
    bool failed = false;
    ogg_page page;
    auto nextPage = [&] {
        while (ogg_sync_pageout(&sync, &page) != 1) {
            char* buffer = ogg_sync_buffer(&sync, 65536);
            const size_t got = std::fread(buffer, 1, 65536, file);
            if (got == 0)
                return false;
            ogg_sync_wrote(&sync, static_cast<long>(got));
        }
        return true;
    };
    while (!failed && nextPage()) {
        if (!haveStream) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            haveStream = true;
        }
        if (ogg_page_serialno(&page) != stream.serialno || ogg_stream_pagein(&stream, &page) != 0)
            continue;
        ogg_packet packet;
        while (!failed && ogg_stream_packetout(&stream, &packet) == 1) {
            if (!decoder) {
                const int h = th_decode_headerin(&info, &comment, &setup, &packet);
                if (h > 0)
                    continue;
                decoder = h == 0 ? th_decode_alloc(&info, setup) : nullptr;
                if (!decoder) {
                    failed = true;
                    break;
                }
                rgb.resize(static_cast<size_t>(info.pic_width) * info.pic_height * 3);
            }
            const int d = th_decode_packetin(decoder, &packet, nullptr);
            th_ycbcr_buffer coded;
            if ((d != 0 && d != TH_DUPFRAME) || th_decode_ycbcr_out(decoder, coded) != 0) {
                failed = true;
                break;
            }
            const int hdec = !(info.pixel_fmt & 1), vdec = !(info.pixel_fmt & 2);
            const int px = static_cast<int>(info.pic_x), py = static_cast<int>(info.pic_y);
            const uint8_t* y = coded[0].data + static_cast<ptrdiff_t>(py) * coded[0].stride + px;
            const uint8_t* u = coded[1].data + static_cast<ptrdiff_t>(py >> vdec) * coded[1].stride + (px >> hdec);
            const uint8_t* v = coded[2].data + static_cast<ptrdiff_t>(py >> vdec) * coded[2].stride + (px >> hdec);
            const int width = static_cast<int>(info.pic_width), height = static_cast<int>(info.pic_height);
            if (info.pixel_fmt == TH_PF_444)
                libyuv::I444ToRAW(y, coded[0].stride, u, coded[1].stride, v, coded[2].stride, rgb.data(), width * 3,
                                  width, height);
            else if (info.pixel_fmt == TH_PF_422)
                libyuv::I422ToRAW(y, coded[0].stride, u, coded[1].stride, v, coded[2].stride, rgb.data(), width * 3,
                                  width, height);
            else
                libyuv::I420ToRAW(y, coded[0].stride, u, coded[1].stride, v, coded[2].stride, rgb.data(), width * 3,
                                  width, height);
            ++frames;
        }
    }
    if (decoder)
        th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (haveStream)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    std::fclose(file);
    return failed ? -1 : frames;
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
// clip layer, the plain libraries, the clip layer's decoder alone and, where
// it is installed, ffmpeg with one thread and as shipped.
void AgainstPlainLibraries(benchmark::State& state, const std::string& kind)
{
    const BenchClip& c = Clip(kind);
    const BenchClip& one = Clip("one");
    Kite::Video::Manager manager(1);
    std::vector<double> ours, plain, oursCpu, decoder, single, shipped, singleCpu, shippedCpu;
    std::vector<unsigned char> rgb;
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
        PlainLibraries(one.path, rgb);
        t1 = bench::Now();
        const int plainFrames = PlainLibraries(c.path, rgb);
        t2 = bench::Now();
        if (plainFrames != c.frames) {
            state.SkipWithError("the plain libraries did not decode every picture");
            return;
        }
        plain.push_back((t2 - t1) - (t1 - t0));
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
    // The same work: both end on the same picture.
    std::vector<unsigned char> last;
    double unused = 0;
    PlayThrough(manager, c.path, &unused, &last);
    PlainLibraries(c.path, rgb);
    if (last != rgb) {
        state.SkipWithError("the clip layer and the plain libraries answer different pictures");
        return;
    }
    const double n = c.frames - 1; // the one-picture clip's picture is subtracted with its start-up
    const double o = bench::Median(ours), p = bench::Median(plain);
    state.counters["clip_layer_ms_per_picture"] = o / n * 1e3;
    state.counters["clip_layer_cpu_ms_per_picture"] = bench::Median(oursCpu) / n * 1e3;
    state.counters["plain_ms_per_picture"] = p / n * 1e3;
    state.counters["decoder_alone_fps"] = n / bench::Median(decoder);
    if (haveFfmpeg) {
        const double s = bench::Median(single), m = bench::Median(shipped);
        state.counters["ffmpeg_1_thread_fps"] = n / s;
        state.counters["ffmpeg_1_cpu_ms_per_picture"] = bench::Median(singleCpu) / n * 1e3;
        state.counters["ffmpeg_shipped_fps"] = n / m;
        state.counters["ffmpeg_shipped_cpu_ms_per_picture"] = bench::Median(shippedCpu) / n * 1e3;
    }
    bench::ReportRatioToBaseline(state, kind + ", clip layer speed (wall, start-up subtracted, medians)", n / o, "fps",
                                 "libogg, libtheora and libyuv doing the same steps on one thread", n / p, 0.9,
                                 true);
}

} // namespace

BENCHMARK_CAPTURE(AgainstPlainLibraries, scene, std::string("scene"))
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstPlainLibraries, busy, std::string("busy"))
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
