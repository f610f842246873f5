// Decode speed of the image readers against the reference decoders, on
// images made here when the program starts (colour and greyscale JPEG, and
// 256-colour GIF, each 256, 1024 and 4096 pixels square):
// - JPEG: the reader against libjpeg-turbo driven in this process as djpeg
//   drives it (default output, one reused row, nothing kept); goal: at
//   least 0.9 of its speed. Also shown: libjpeg-turbo writing the reader's
//   pixel words into a fresh buffer, and the djpeg tool itself, timed by
//   wall clock, started without a shell, its start-up (djpeg on a 1 x 1
//   image) subtracted.
// - GIF: the reader against giflib in this process (DGifSlurp and the
//   colour table into pixel words); goal: at least 0.5 of its speed.
// Reader and baseline alternate within each benchmark; figures are medians
// of the interleaved rounds. In JpegReader the reader's pixel buffer is the
// one the previous decode freed (kept for reuse, as when a mask has been
// merged or images were released); "to_buffer_ratio" compares it with
// libjpeg-turbo writing into a fresh buffer each time. JpegOnceInAProcess
// is the other case: each round starts this program anew for one decode by
// the reader, into a buffer fresh from the system, and anew for one decode
// by libjpeg-turbo as djpeg drives it (the first decode of a picture at
// start-up); same goal.
// - TGA (uncompressed 32-bit): the reader against the same steps written
//   plainly (the whole file read with stdio, a fresh pixel buffer, the
//   pixel bytes copied into it); goal: within 1.1 x of its time. Both
//   sides get their buffers from memory the process already holds (the
//   allocator told to keep freed blocks of these sizes), as in a game that
//   has loaded pictures before: otherwise the kernel's clearing of fresh
//   pages, which both pay alike, is most of either figure and the figure
//   depends on the benches run before it.
#include "BenchFiles.h"
#include "BenchRenderer.h"
#include "graphics/ImageReaders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace fs = std::filesystem;

namespace {

// A temporary folder for the images, removed at exit.
const std::string& Folder()
{
    static const bench::TempFolder temp((fs::temp_directory_path() / "kite-decode-bench-XXXXXX").string());
    return temp.Path();
}

// A picture with smooth gradients, shapes and some grain, like painted art.
uint8_t Channel(int x, int y, int side, int c)
{
    const int g = (x * 255 / side + y * 97 / side * (c + 1)) & 0xFF;
    const int ring = ((x - side / 2) * (x - side / 2) + (y - side / 3) * (y - side / 3)) / (side / 8 + 1) % 64;
    const int grain = static_cast<int>((static_cast<unsigned>(x * 2654435761u) ^ static_cast<unsigned>(y * 40503u)) >> 27);
    return static_cast<uint8_t>((g + ring + grain) & 0xFF);
}

std::string MakeJpeg(int side, bool grey)
{
    const std::string path = Folder() + "/" + (grey ? "grey" : "colour") + std::to_string(side) + ".jpg";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(side);
    cinfo.image_height = static_cast<JDIMENSION>(side);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(side) * (grey ? 1 : 3));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < (grey ? 1 : 3); ++c)
                row[static_cast<size_t>(x * (grey ? 1 : 3) + c)] = Channel(x, y, side, c);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return path;
}

std::string MakeGif(int side)
{
    const std::string path = Folder() + "/indexed" + std::to_string(side) + ".gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        std::abort();
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[static_cast<size_t>(i)] = GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                                       static_cast<GifByteType>((i * 7) & 0xFF)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, side, side, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            line[static_cast<size_t>(x)] = static_cast<GifPixelType>((Channel(x, y, side, 0) & 0xF0) | (x / 16 & 0x0F));
        EGifPutLine(gif, line.data(), side);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return path;
}

enum Kind { Colour, Grey, Indexed };

const std::string& Image(Kind kind, int side)
{
    static std::map<std::pair<int, int>, std::string> made;
    std::string& path = made[{kind, side}];
    if (path.empty())
        path = kind == Indexed ? MakeGif(side) : MakeJpeg(side, kind == Grey);
    return path;
}

// libjpeg-turbo as djpeg drives it: default settings and output (RGB or
// grey), one scanline at a time into one reused row, nothing kept.
int DecodeLikeDjpeg(const std::string& path)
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
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, row, 1);
        benchmark::DoNotOptimize(row[0][0]);
    }
    const int pixels = static_cast<int>(cinfo.output_width * cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return pixels;
}

// libjpeg-turbo delivering what the reader delivers: pixel words (blue,
// green, red, alpha in memory) straight into a fresh buffer.
int DecodeWithLibjpeg(const std::string& path)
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
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const size_t width = cinfo.output_width;
    std::unique_ptr<uint32_t[]> buffer(new uint32_t[width * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(buffer.get() + cinfo.output_scanline * width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const int pixels = static_cast<int>(cinfo.output_width * cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(buffer.get()[width / 2]);
    return pixels;
}

// giflib: the whole file, then the first frame through its colour table into
// pixel words in a fresh buffer.
int DecodeWithGiflib(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return 0;
    int pixels = 0;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& frame = gif->SavedImages[0];
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        const int w = frame.ImageDesc.Width, h = frame.ImageDesc.Height;
        std::unique_ptr<uint32_t[]> buffer(new uint32_t[static_cast<size_t>(w) * h]);
        uint32_t table[256] = {};
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
            const GifColorType& c = map->Colors[i];
            table[i] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
        }
        const size_t n = static_cast<size_t>(w) * h;
        for (size_t i = 0; i < n; ++i)
            buffer[i] = table[frame.RasterBits[i]];
        benchmark::DoNotOptimize(buffer.get()[n / 2]);
        pixels = w * h;
    }
    DGifCloseFile(gif, &error);
    return pixels;
}

int ReadWithKite(const std::string& path, Kind kind)
{
    auto image = kind == Indexed ? Kite::ReadGifImage(path) : Kite::ReadJpegImage(path);
    if (!image)
        return 0;
    benchmark::DoNotOptimize(image->mDecodedBits.get());
    return image->mWidth * image->mHeight;
}

const char* KindName(Kind kind) { return kind == Colour ? "colour" : kind == Grey ? "grey" : "256 colours"; }

// The reader against the in-process library, alternating.
void ReaderAgainstLibrary(benchmark::State& state, Kind kind)
{
    const int side = static_cast<int>(state.range(0));
    const std::string& path = Image(kind, side);
    std::vector<double> ours, theirs, toBuffer;
    int pixels = 0;
    for (auto _ : state) {
        const double t0 = bench::Now();
        pixels = ReadWithKite(path, kind);
        const double t1 = bench::Now();
        const int reference = kind == Indexed ? DecodeWithGiflib(path) : DecodeLikeDjpeg(path);
        const double t2 = bench::Now();
        if (kind != Indexed)
            DecodeWithLibjpeg(path);
        const double t3 = bench::Now();
        if (pixels == 0 || pixels != reference) {
            state.SkipWithError("the image did not decode to the expected size");
            return;
        }
        ours.push_back(t1 - t0);
        theirs.push_back(t2 - t1);
        toBuffer.push_back(t3 - t2);
        state.SetIterationTime(t1 - t0);
    }
    const double o = bench::Median(ours), t = bench::Median(theirs);
    state.counters["reader_Mpix_s"] = pixels / o / 1e6;
    state.counters["library_Mpix_s"] = pixels / t / 1e6;
    if (kind != Indexed)
        state.counters["to_buffer_ratio"] = bench::Median(toBuffer) / o;
    bench::ReportRatioToBaseline(state, std::string(KindName(kind)) + ", reader speed (medians)", pixels / o / 1e6,
                                 "Mpix/s",
                                 std::string(kind == Indexed ? "giflib" : "libjpeg-turbo doing djpeg's work") +
                                     " in-process",
                                 pixels / t / 1e6, kind == Indexed ? 0.5 : 0.9, true);
}

// The option that makes this program decode one picture and print the
// seconds the decode took: --decode-once=<who>:<path>, who being "reader",
// "library" (libjpeg-turbo as djpeg drives it) or "buffer" (libjpeg-turbo
// writing the reader's pixel words into a fresh buffer).
constexpr const char* kDecodeOnce = "--decode-once=";
std::string gSelf; // this program's path, for starting it anew

// Answers the seconds of one decode in a new process of this program, or a
// negative number when it could not run.
double DecodeInNewProcess(const std::string& who, const std::string& path)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    std::string option = kDecodeOnce + who + ":" + path;
    char* argv[] = {gSelf.data(), option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    const int rc = posix_spawn(&pid, gSelf.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[64] = {};
    size_t got = 0;
    ssize_t n;
    while (rc == 0 && got + 1 < sizeof text && (n = read(out[0], text + got, sizeof text - 1 - got)) > 0)
        got += static_cast<size_t>(n);
    close(out[0]);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(text);
}

// The work of a --decode-once process: one decode, its seconds on stdout.
int DecodeOnce(const std::string& spec)
{
    const size_t colon = spec.find(':');
    if (colon == std::string::npos)
        return 2;
    const std::string who = spec.substr(0, colon), path = spec.substr(colon + 1);
    const double t0 = bench::Now();
    const int pixels = who == "reader"   ? ReadWithKite(path, Colour)
                       : who == "buffer" ? DecodeWithLibjpeg(path)
                                         : DecodeLikeDjpeg(path);
    const double t1 = bench::Now();
    if (pixels == 0)
        return 1;
    std::printf("%.9f\n", t1 - t0);
    return 0;
}

// One decode per process, the reader's buffer fresh from the system,
// against libjpeg-turbo doing djpeg's work in a process of its own,
// alternating. Shown beside it: libjpeg-turbo writing the same pixel words
// into a fresh buffer in a process of its own, the floor of any reader
// that has to keep the picture ("to_buffer_ratio").
void JpegOnceInAProcess(benchmark::State& state, Kind kind)
{
    const int side = static_cast<int>(state.range(0));
    const std::string& path = Image(kind, side);
    std::vector<double> ours, theirs, toBuffer;
    for (auto _ : state) {
        const double o = DecodeInNewProcess("reader", path);
        const double t = DecodeInNewProcess("library", path);
        const double b = DecodeInNewProcess("buffer", path);
        if (o <= 0 || t <= 0 || b <= 0) {
            state.SkipWithError("a decoding process failed");
            return;
        }
        ours.push_back(o);
        theirs.push_back(t);
        toBuffer.push_back(b);
        state.SetIterationTime(o);
    }
    const double o = bench::Median(ours), t = bench::Median(theirs);
    const double pixels = static_cast<double>(side) * side;
    state.counters["reader_Mpix_s"] = pixels / o / 1e6;
    state.counters["library_Mpix_s"] = pixels / t / 1e6;
    state.counters["to_buffer_ratio"] = bench::Median(toBuffer) / o;
    state.counters["library_to_buffer_vs_library"] = t / bench::Median(toBuffer);
    bench::ReportRatioToBaseline(state,
                                 std::string(KindName(kind)) +
                                     ", one decode per process, fresh buffer: reader speed (medians)",
                                 pixels / o / 1e6, "Mpix/s", "libjpeg-turbo doing djpeg's work in a process of its own",
                                 pixels / t / 1e6, 0.9, true);
}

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

// The djpeg tool by wall clock, its start-up (a 1 x 1 image) subtracted,
// against the reader in the same rounds.
void DjpegTool(benchmark::State& state, Kind kind)
{
    const int side = static_cast<int>(state.range(0));
    const std::string& path = Image(kind, side);
    const std::string tiny = MakeJpeg(1, kind == Grey);
    std::vector<double> ours, tool, start;
    int pixels = 0;
    for (auto _ : state) {
        const double t0 = bench::Now();
        if (!RunProgram({"djpeg", "-outfile", "/dev/null", tiny})) {
            state.SkipWithError("djpeg is not installed (Debian: libjpeg-turbo-progs)");
            return;
        }
        const double t1 = bench::Now();
        RunProgram({"djpeg", "-outfile", "/dev/null", path});
        const double t2 = bench::Now();
        pixels = ReadWithKite(path, kind);
        const double t3 = bench::Now();
        start.push_back(t1 - t0);
        tool.push_back(t2 - t1);
        ours.push_back(t3 - t2);
        state.SetIterationTime(t2 - t1);
    }
    const double o = bench::Median(ours), s = bench::Median(start);
    const double t = std::max(bench::Median(tool) - s, 1e-9);
    state.counters["djpeg_start_ms"] = s * 1e3;
    state.counters["djpeg_Mpix_s"] = pixels / t / 1e6;
    state.counters["reader_Mpix_s"] = pixels / o / 1e6;
    bench::ReportRatioToBaseline(state, std::string(KindName(kind)) + ", reader speed (wall, medians)",
                                 pixels / o / 1e6, "Mpix/s", "the djpeg tool less its start-up", pixels / t / 1e6, 0.9,
                                 true);
}

// The TGA reader's steps written plainly: the whole file read with stdio,
// a fresh buffer of pixel words, the pixel bytes after the 18-byte header
// copied into it (they are the words, little-endian). Answers the last
// pixel.
uint32_t PlainTgaRead(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const size_t size = static_cast<size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    const bool read = std::fread(bytes.get(), 1, size, f) == size;
    std::fclose(f);
    if (!read || size < 18)
        return 0;
    const size_t count = (size - 18) / 4;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[count]);
    std::memcpy(pixels.get(), bytes.get() + 18, count * 4);
    return count ? pixels[count - 1] : 0;
}

void TgaReader(benchmark::State& state)
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // An uncompressed 32-bit TGA, rows from the top.
    const int side = static_cast<int>(state.range(0));
    const std::string path = Folder() + "/image" + std::to_string(side) + ".tga";
    if (!fs::exists(path)) {
        std::vector<uint8_t> bytes(18 + static_cast<size_t>(side) * side * 4);
        bytes[2] = 2;
        bytes[12] = static_cast<uint8_t>(side & 0xFF);
        bytes[13] = static_cast<uint8_t>(side >> 8);
        bytes[14] = static_cast<uint8_t>(side & 0xFF);
        bytes[15] = static_cast<uint8_t>(side >> 8);
        bytes[16] = 32;
        bytes[17] = 0x28;
        for (size_t i = 18; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 31);
        bench::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    int pixels = 0;
    uint32_t last = 0;
    const bench::Rounds rounds = bench::TimeRounds(
        state,
        [&] {
            auto image = Kite::ReadTgaImage(path);
            pixels = image ? image->mWidth * image->mHeight : 0;
            benchmark::DoNotOptimize(image);
        },
        [&] { last = PlainTgaRead(path); });
    benchmark::DoNotOptimize(last);
    if (pixels != side * side) {
        state.SkipWithError("the file did not decode");
        return;
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    bench::ReportRatioToBaseline(state, "TGA read (medians)", bench::Median(rounds.work) * 1e3, "ms",
                                 "the file read and its pixels copied plainly", bench::Median(rounds.baseline) * 1e3,
                                 1.1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kDecodeOnce, std::strlen(kDecodeOnce)) == 0)
        return DecodeOnce(argv[1] + std::strlen(kDecodeOnce));
    gSelf = fs::canonical("/proc/self/exe").string();
    for (Kind kind : {Colour, Grey, Indexed}) {
        const std::string name = kind == Colour ? "colour" : kind == Grey ? "grey" : "indexed";
        benchmark::RegisterBenchmark(((kind == Indexed ? "GifReader/" : "JpegReader/") + name).c_str(),
                                     ReaderAgainstLibrary, kind)
            ->ArgName("side")
            ->Arg(256)
            ->Arg(1024)
            ->Arg(4096)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (kind != Indexed)
            benchmark::RegisterBenchmark(("JpegOnceInAProcess/" + name).c_str(), JpegOnceInAProcess, kind)
                ->ArgName("side")
                ->Arg(1024)
                ->Arg(4096)
                ->Iterations(21)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        if (kind != Indexed)
            benchmark::RegisterBenchmark(("DjpegTool/" + name).c_str(), DjpegTool, kind)
                ->ArgName("side")
                ->Arg(1024)
                ->Arg(4096)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("TgaReader", TgaReader)
        ->ArgName("side")
        ->Arg(1024)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
