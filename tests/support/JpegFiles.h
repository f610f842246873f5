#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A JPEG through libjpeg: components 1 (grey, low byte of each pixel), 3
// (RGB, pixels 0xRRGGBB) or 4 (CMYK given directly as bytes c, m, y, k per
// pixel, written with the Adobe marker and inverted as such files store it).
std::string MakeJpeg(int width, int height, const std::vector<uint32_t>& pixels, int components = 3,
                     int quality = 100);
std::string MakeCmykJpeg(int width, int height, const std::vector<uint8_t>& cmyk);
