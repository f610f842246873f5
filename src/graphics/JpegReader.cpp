// JPEG decoding through libjpeg, fed from an SDL stream in blocks.
//
// libjpeg reports fatal errors through a non-local jump back into the decode
// function. That function therefore holds only plain C data: the pixel buffer
// is a raw pointer (from AllocatePixels, given back through PixelBufferFree)
// freed on both paths, and the stream handle is owned by the caller.
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "graphics/ImageReaders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

constexpr size_t kJpegBlockSize = 4096;

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf recovery;
    const char* name; // the file named in the log, or null for none
};

struct JpegStreamSource {
    jpeg_source_mgr pub;
    SDL_RWops* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

// The library's messages name the file in the game's log, not on stderr.
void JpegOutputMessage(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (!err->name)
        return;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    LogBadData(err->name, text);
}

// Warnings (damaged data the library works around) are logged; trace
// messages are not.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        (*cinfo->err->output_message)(cinfo);
}

void JpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    longjmp(err->recovery, 1);
}

void JpegInitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegStreamSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean JpegFillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    size_t got = ReadStream(src->buffer, 1, kJpegBlockSize, src->stream);
    if (got == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An end-of-image marker lets the library finish cleanly.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    src->startOfFile = FALSE;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        JpegFillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegTermSource(j_decompress_ptr) {}

void JpegSourceFromStream(j_decompress_ptr cinfo, SDL_RWops* stream)
{
    if (!cinfo->src) {
        auto* src = static_cast<JpegStreamSource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBlockSize));
        cinfo->src = &src->pub;
    }
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    src->stream = stream;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->pub.init_source = JpegInitSource;
    src->pub.fill_input_buffer = JpegFillInputBuffer;
    src->pub.skip_input_data = JpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = JpegTermSource;
}

// The library's output layout whose bytes in memory are the pixel words
// (blue, green, red, alpha on a little-endian machine; alpha is 255), or
// JCS_UNKNOWN when the library cannot write it and rows are converted.
#if defined(JCS_ALPHA_EXTENSIONS)
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr J_COLOR_SPACE kDirectPixelSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kDirectPixelSpace = JCS_EXT_ARGB;
#endif
#else
constexpr J_COLOR_SPACE kDirectPixelSpace = JCS_UNKNOWN;
#endif

inline uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Grey levels into opaque pixel words, sixteen at a time where the machine
// has SSE2. The words go straight to memory (the picture is far larger than
// the caches and is read again only when it becomes a texture); the caller
// ends the decode with a store fence.
void ExpandGreyRow(const JSAMPLE* in, uint32_t* out, JDIMENSION width)
{
    JDIMENSION x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; x < width && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x)
        out[x] = 0xFF000000u + in[x] * 0x010101u;
    for (; x + 16 <= width; x += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i ggLow = _mm_unpacklo_epi8(g, g), ggHigh = _mm_unpackhi_epi8(g, g);
        const __m128i gaLow = _mm_unpacklo_epi8(g, opaque), gaHigh = _mm_unpackhi_epi8(g, opaque);
        auto* o = reinterpret_cast<__m128i*>(out + x);
        _mm_stream_si128(o, _mm_unpacklo_epi16(ggLow, gaLow));
        _mm_stream_si128(o + 1, _mm_unpackhi_epi16(ggLow, gaLow));
        _mm_stream_si128(o + 2, _mm_unpacklo_epi16(ggHigh, gaHigh));
        _mm_stream_si128(o + 3, _mm_unpackhi_epi16(ggHigh, gaHigh));
    }
#endif
    for (; x < width; ++x)
        out[x] = 0xFF000000u + in[x] * 0x010101u;
}

void ConvertRow(const JSAMPLE* in, uint32_t* out, JDIMENSION width, int components, bool adobeInverted)
{
    if (components == 1) {
        ExpandGreyRow(in, out, width);
    } else if (components == 3) {
        for (JDIMENSION x = 0; x < width; ++x, in += 3)
            out[x] = Opaque(in[0], in[1], in[2]);
    } else {
        // CMYK (YCCK files are turned into CMYK by the library). Files written
        // with the Adobe marker store the inks inverted.
        for (JDIMENSION x = 0; x < width; ++x, in += 4) {
            uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
            if (!adobeInverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            out[x] = Opaque((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
        }
    }
}

// Decodes one JPEG stream. On success *pixels receives a buffer from
// AllocatePixels that the caller owns. Holds no object with a destructor: libjpeg's
// error exit jumps back into this function.
bool DecodeJpegPixels(SDL_RWops* stream, const char* name, uint32_t** pixelsOut, int* widthOut, int* heightOut)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    uint32_t* volatile pixels = nullptr;

    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = JpegErrorExit;
    jerr.pub.output_message = JpegOutputMessage;
    jerr.pub.emit_message = JpegEmitMessage;
    jerr.name = name;
    if (setjmp(jerr.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        Kite::PixelBufferFree{}(pixels);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    JpegSourceFromStream(&cinfo, stream);
    jpeg_read_header(&cinfo, TRUE);

    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > static_cast<JDIMENSION>(Kite::kMaxImageSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(Kite::kMaxImageSide)) {
        if (name)
            LogBadData(name, "an image side of 0 or above the largest image allowed");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK; // YCCK is turned into CMYK by the library
    else if (grey)
        cinfo.out_color_space = JCS_GRAYSCALE; // one byte a pixel, expanded here row by row
    else if (kDirectPixelSpace != JCS_UNKNOWN)
        cinfo.out_color_space = kDirectPixelSpace; // colour straight into pixel words
    jpeg_start_decompress(&cinfo);

    const int components = cinfo.output_components;
    const bool direct = !cmyk && !grey && kDirectPixelSpace != JCS_UNKNOWN;
    if (!(direct ? components == 4 : (components == 1 || (components == 3 && !cmyk) || (components == 4 && cmyk)))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const JDIMENSION width = cinfo.output_width;
    const JDIMENSION height = cinfo.output_height;
    JSAMPARRAY line = direct ? nullptr
                             : (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                          width * static_cast<JDIMENSION>(components), 1);
    // Every row is written below (a truncated file is completed by the
    // library), so the buffer needs no clearing.
    pixels = Kite::AllocatePixels(static_cast<int>(width), static_cast<int>(height), false).release();
    if (!pixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool adobeInverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < height) {
        JDIMENSION row = cinfo.output_scanline;
        uint32_t* out = pixels + static_cast<size_t>(row) * width;
        if (direct) {
            JSAMPROW target = reinterpret_cast<JSAMPROW>(out);
            if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
                break;
        } else {
            if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
                break;
            ConvertRow(line[0], out, width, components, adobeInverted);
        }
    }
#if defined(__SSE2__)
    _mm_sfence(); // the streamed grey rows are in memory before anyone reads them
#endif
    for (JDIMENSION row = cinfo.output_scanline; row < height; ++row)
        std::fill_n(pixels + static_cast<size_t>(row) * width, width, 0u);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    *pixelsOut = pixels;
    *widthOut = static_cast<int>(width);
    *heightOut = static_cast<int>(height);
    return true;
}

} // namespace

namespace Kite {

std::unique_ptr<Image> DecodeJpegStream(SDL_RWops* stream, const char* name)
{
    if (!stream)
        return nullptr;
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (!DecodeJpegPixels(stream, name, &pixels, &width, &height))
        return nullptr;
    auto image = std::make_unique<Image>();
    image->mDecodedBits.reset(pixels);
    image->mWidth = width;
    image->mHeight = height;
    return image;
}

std::unique_ptr<Image> ReadJpegImage(const std::string& fileName)
{
    RWopsPtr stream = OpenFile(fileName, "rb");
    if (!stream)
        return nullptr;
    return DecodeJpegStream(stream.get(), fileName.c_str());
}

} // namespace Kite
