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

extern "C" {
#include <jpeglib.h>
}

namespace fs = std::filesystem;

namespace {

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
        if (!fs::exists(path)) {
            std::string command = "convert '" + ImageFolder() + "/examples.jpg' -colors 256 '" + path + "' 2>/dev/null";
            if (std::system(command.c_str()) != 0)
                path = "/nonexistent";
        }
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

void BM_ReadJpegImage(benchmark::State& state)
{
    std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        auto image = Kite::ReadJpegImage(path);
        pixels = image ? image->mWidth * image->mHeight : 0;
        benchmark::DoNotOptimize(image);
    }
    SetPixels(state, pixels);
}

// What djpeg does, without writing its output: read the file, decode with
// default settings one scanline at a time.
void BM_LibjpegDirect(benchmark::State& state)
{
    std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
        while (cinfo.output_scanline < cinfo.output_height)
            jpeg_read_scanlines(&cinfo, row, 1);
        pixels = static_cast<int>(cinfo.output_width * cinfo.output_height);
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
    }
    SetPixels(state, pixels);
}

// The same, keeping the picture: every row lands in a new buffer of pixel
// words, as the reader must deliver it.
void BM_LibjpegDirectToBuffer(benchmark::State& state)
{
    std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        std::unique_ptr<uint32_t[]> buffer(new uint32_t[static_cast<size_t>(cinfo.output_width) * cinfo.output_height]);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(buffer.get() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        pixels = static_cast<int>(cinfo.output_width * cinfo.output_height);
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        benchmark::DoNotOptimize(buffer);
    }
    SetPixels(state, pixels);
}

void BM_ReadGifImage(benchmark::State& state)
{
    std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        auto image = Kite::ReadGifImage(path);
        pixels = image ? image->mWidth * image->mHeight : 0;
        benchmark::DoNotOptimize(image);
    }
    SetPixels(state, pixels);
}

// A run of an external decoder on the file, output discarded.
void RunTool(benchmark::State& state, const std::string& commandPrefix, int pixels)
{
    std::string path = FileArg(state);
    if (!Exists(state, path))
        return;
    std::string command = commandPrefix + " '" + path + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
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

void BM_DjpegTool(benchmark::State& state) { RunTool(state, "djpeg -outfile /dev/null", PixelsOf(state, false)); }
void BM_Gif2rgbTool(benchmark::State& state) { RunTool(state, "gif2rgb -1 -o /dev/null", PixelsOf(state, true)); }
// Starting a process that does nothing: subtract from the tool figures.
void BM_ProcessStart(benchmark::State& state)
{
    for (auto _ : state)
        if (std::system("true") != 0)
            state.SkipWithError("true failed");
}

void BM_ReadTgaImage(benchmark::State& state)
{
    std::string path = (fs::temp_directory_path() / "kite-bench-large.tga").string();
    if (!fs::exists(path)) {
        std::string command = "convert '" + ImageFolder() + "/examples.jpg' -alpha on -define tga:image-origin=TopLeft '" + path + "' 2>/dev/null";
        std::system(command.c_str());
    }
    if (!Exists(state, path))
        return;
    int pixels = 0;
    for (auto _ : state) {
        auto image = Kite::ReadTgaImage(path);
        pixels = image ? image->mWidth * image->mHeight : 0;
        benchmark::DoNotOptimize(image);
    }
    if (pixels == 0)
        state.SkipWithError("the tool's TGA is not a top-down 32-bit file");
    SetPixels(state, pixels);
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
