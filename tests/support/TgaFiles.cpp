/*
 * Assembles a TGA file byte by byte: header, id text, colour map, pixels. The header fields are
 * written as given and not checked against the data, which is what lets a test describe a file
 * that contradicts itself.
 */
#include "support/TgaFiles.h"

namespace {

// Low byte first: 640 (0x0280) is written as 0x80, 0x02.
void Put16(std::string& s, int v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

std::string MakeTga(int width, int height, const std::vector<uint32_t>& pixels, uint8_t descriptor, uint8_t depth,
                    uint8_t imageType, const std::string& id, int colourMapEntries)
{
    std::string s;
    // The length field is a single byte, so an id longer than 255 characters would be cut short in
    // the header but not in the data.
    s.push_back(static_cast<char>(id.size()));
    s.push_back(static_cast<char>(colourMapEntries > 0 ? 1 : 0));
    s.push_back(static_cast<char>(imageType));
    Put16(s, 0);
    Put16(s, colourMapEntries);
    s.push_back(static_cast<char>(colourMapEntries > 0 ? 24 : 0));
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, width);
    Put16(s, height);
    s.push_back(static_cast<char>(depth));
    s.push_back(static_cast<char>(descriptor));
    s += id;
    for (int i = 0; i < colourMapEntries * 3; ++i)
        s.push_back(static_cast<char>(0x77));
    // Four bytes are written per pixel whatever depth the header claims; 0x80FF4020 becomes 20 40
    // FF 80.
    for (uint32_t p : pixels)
        for (int k = 0; k < 4; ++k)
            s.push_back(static_cast<char>((p >> (8 * k)) & 0xFF));
    return s;
}
