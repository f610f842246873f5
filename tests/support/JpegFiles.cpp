/*
 * Builds JPEG files in memory for tests. The two public functions turn their input into packed
 * rows of bytes and pass them to one shared libjpeg routine, which differs between them in colour
 * space and Adobe marker.
 */
#include "support/JpegFiles.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {
// The rows must hold width * height * components bytes without padding. libjpeg's standard error
// handler ends the process on an error, so there is no failure result to check.
std::string Compress(int width, int height, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& rows,
                     int quality, bool adobe)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on the input colour space, so that has to be set first; whatever is
    // meant to override them follows.
    jpeg_set_defaults(&cinfo);
    if (space == JCS_CMYK)
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
    // Choosing a colour space also sets this flag, so it is assigned after that call.
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The memory destination fills in the pointer and size when compression finishes. The buffer
    // is malloc'ed and outlives the compressor, so it is copied and then freed here.
    std::string out(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    return out;
}
} // namespace

std::string MakeJpeg(int width, int height, const std::vector<uint32_t>& pixels, int components, int quality)
{
    std::vector<uint8_t> rows;
    for (uint32_t p : pixels) {
        // Any count other than 1 yields three bytes a pixel, so 3 is the other value that fits:
        // 0xFF8000 becomes 255, 128, 0.
        if (components == 1) {
            rows.push_back(static_cast<uint8_t>(p & 0xFF));
        } else {
            rows.push_back(static_cast<uint8_t>((p >> 16) & 0xFF));
            rows.push_back(static_cast<uint8_t>((p >> 8) & 0xFF));
            rows.push_back(static_cast<uint8_t>(p & 0xFF));
        }
    }
    return Compress(width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, rows, quality, false);
}

std::string MakeCmykJpeg(int width, int height, const std::vector<uint8_t>& cmyk)
{
    // Files with the Adobe marker store every ink inverted.
    std::vector<uint8_t> inverted(cmyk.size());
    for (size_t i = 0; i < cmyk.size(); ++i)
        inverted[i] = static_cast<uint8_t>(255 - cmyk[i]);
    return Compress(width, height, 4, JCS_CMYK, inverted, 100, true);
}
