#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One object of a scene written by a test, with its own pixels.
struct AtlasPiece {
    std::string name;
    float x = 0, y = 0;
    int w = 1, h = 1;
    std::vector<uint32_t> pixels; // w * h words 0xAARRGGBB, row after row
    std::string attributes;       // further properties, e.g. "a=\"30\""
};

// Packs the pieces into one atlas (shelves, one pixel of space between
// frames) and writes "data/xml/<name>.xml" with an object and frame for each
// piece, and the atlas "data/<name>/<name>", in the current game folder.
void WriteSceneAtlas(const std::string& name, const std::vector<AtlasPiece>& pieces);
