#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An uncompressed TGA of 0xAARRGGBB pixels, rows from the top, four bytes a
// pixel (B, G, R, A). The header's descriptor, depth, image type, id field
// and colour map (of grey entries) can be set to make odd or broken files.
std::string MakeTga(int width, int height, const std::vector<uint32_t>& pixels, uint8_t descriptor = 0x28,
                    uint8_t depth = 32, uint8_t imageType = 2, const std::string& id = {},
                    int colourMapEntries = 0);
