// Decode throughput of the image readers against the reference decoders on
// the same files: libjpeg driven directly in this process (the work of the
// djpeg tool without its output), the djpeg and gif2rgb tools themselves
// (each run includes starting the process).
//
// Files: KITE_BENCH_IMAGES names a folder; by default the images of
// Debian's imagemagick-6-doc package are used, with a large GIF made from
// one of them with ImageMagick when it is installed.
#include "graphics/ImageReaders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

extern "C" {
#include <jpeglib.h>
}

namespace fs = std::filesystem;

namespace {

bool RunProgram(std::vector<std::string> args);

std::string ImageFolder()
{
    const char* dir = std::getenv("KITE_BENCH_IMAGES");
    return dir ? dir : "/usr/share/doc/imagemagick-6-common/html/images";
}

std::string LargeGif()
{
    static std::string path;
    if (path.empty()) {
        path = (fs::temp_directory_path() / "kite-bench-large.gif").string();
        if (!fs::exists(path) && !RunProgram({"convert", ImageFolder() + "/examples.jpg", "-colors", "256", path}))
            path = "/nonexistent";
    }
    return path;
}

std::string FileArg(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 0: return ImageFolder() + "/examples.jpg";  // 794 x 3352 baseline
    case 1: return ImageFolder() + "/wizard.jpg";    // 265 x 352 progressive
    case 2: return ImageFolder() + "/objects.jpg";   // greyscale
    case 3: return LargeGif();                       // 794 x 3352, 256 colours
    default: return ImageFolder() + "/objects.gif";  // 256 x 171 two colours
    }
}

bool Exists(benchmark::State& state, const std::string& path)
{
    if (fs::exists(path))
        return true;
    state.SkipWithError(("missing " + path).c_str());
    return false;
}

void SetPixels(benchmark::State& state, int pixels)
{
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetLabel("items = pixels");
}

// Times a reader on one file; the items are the decoded pixels.
template <typename Read>
void TimeReader(benchmark::State& state, const std::string& path, Read read)
{
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        auto image = read(path);
        pixels = image ? image->mWidth * image->mHeight : 0;
        benchmark::DoNotOptimize(image);
    }
    if (pixels == 0)
        state.SkipWithError("the file did not decode");
    SetPixels(state, pixels);
}

void BM_ReadJpegImage(benchmark::State& state)
{
    TimeReader(state, FileArg(state), [](const std::string& p) { return Kite::ReadJpegImage(p); });
}

void BM_ReadGifImage(benchmark::State& state)
{
    TimeReader(state, FileArg(state), [](const std::string& p) { return Kite::ReadGifImage(p); });
}

// What djpeg does, without writing its output: read the file and decode
// with default settings one scanline at a time; with keep, every row lands
// in a buffer of pixel words, as the reader must deliver it. Answers the
// number of pixels.
int DecodeWithLibjpeg(const std::string& path, bool keep)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    if (keep)
        cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const size_t width = cinfo.output_width;
    std::unique_ptr<uint32_t[]> buffer;
    JSAMPARRAY scratch = nullptr;
    if (keep)
        buffer.reset(new uint32_t[width * cinfo.output_height]);
    else
        scratch = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = keep ? reinterpret_cast<JSAMPROW>(buffer.get() + cinfo.output_scanline * width) : scratch[0];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const int pixels = static_cast<int>(cinfo.output_width * cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(buffer);
    return pixels;
}

void TimeLibjpeg(benchmark::State& state, bool keep)
{
    const std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state)
        pixels = DecodeWithLibjpeg(path, keep);
    SetPixels(state, pixels);
}

void BM_LibjpegDirect(benchmark::State& state) { TimeLibjpeg(state, false); }
void BM_LibjpegDirectToBuffer(benchmark::State& state) { TimeLibjpeg(state, true); }

// Runs a program with its arguments (no shell), output discarded; true when
// it exits with 0.
bool RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run of an external decoder on the file, output discarded.
void RunTool(benchmark::State& state, std::vector<std::string> command, int pixels)
{
    const std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    command.push_back(path);
    for (auto _ : state) {
        if (!RunProgram(command)) {
            state.SkipWithError("tool failed");
            return;
        }
    }
    SetPixels(state, pixels);
}

int PixelsOf(benchmark::State& state, bool gif)
{
    std::string path = FileArg(state);
    auto image = gif ? Kite::ReadGifImage(path) : Kite::ReadJpegImage(path);
    return image ? image->mWidth * image->mHeight : 0;
}

void BM_DjpegTool(benchmark::State& state)
{
    RunTool(state, {"djpeg", "-outfile", "/dev/null"}, PixelsOf(state, false));
}

void BM_Gif2rgbTool(benchmark::State& state)
{
    RunTool(state, {"gif2rgb", "-1", "-o", "/dev/null"}, PixelsOf(state, true));
}

// Starting a process that does nothing: subtract from the tool figures.
void BM_ProcessStart(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunProgram({"true"}))
            state.SkipWithError("true failed");
}

void BM_ReadTgaImage(benchmark::State& state)
{
    const std::string path = (fs::temp_directory_path() / "kite-bench-large.tga").string();
    if (!fs::exists(path))
        RunProgram({"convert", ImageFolder() + "/examples.jpg", "-alpha", "on", "-define", "tga:image-origin=TopLeft", path});
    TimeReader(state, path, [](const std::string& p) { return Kite::ReadTgaImage(p); });
}

} // namespace

BENCHMARK(BM_ReadJpegImage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDirect)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDirectToBuffer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DjpegTool)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGifImage)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gif2rgbTool)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTgaImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
