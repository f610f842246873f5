#include "PuzzleScene.h"

#include "support/TempGameDir.h"

#include <algorithm>

namespace {

void WriteTga(const std::string& base, int width, int height, const std::vector<uint32_t>& argb)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(width & 0xFF);
    tga[13] = static_cast<char>(width >> 8);
    tga[14] = static_cast<char>(height & 0xFF);
    tga[15] = static_cast<char>(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28; // top-left origin, 8 alpha bits
    for (uint32_t p : argb)
        for (int shift : {0, 8, 16, 24})
            tga.push_back(static_cast<char>((p >> shift) & 0xFF));
    WriteTestFile(base + ".tga", tga);
    WriteTestFile(base + ".gif", "placeholder");
}

std::string Number(float v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

PuzzleScene& PuzzleScene::Add(const std::string& name, float x, float y, int w, int h, uint32_t argb, Shape shape,
                              const std::string& attributes)
{
    mPieces.push_back(Piece{name, x, y, w, h, argb, shape, attributes});
    return *this;
}

const PuzzleScene::Piece* PuzzleScene::Find(const std::string& name) const
{
    for (const Piece& p : mPieces)
        if (p.name == name)
            return &p;
    return nullptr;
}

void PuzzleScene::Write() const
{
    // Shelf packing, one pixel of space between frames.
    const int maxWidth = 2048;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0, width = 1;
    for (const Piece& p : mPieces) {
        if (x + p.w > maxWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places.push_back({x, y});
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
        width = std::max(width, x);
    }
    const int height = std::max(1, y + shelf);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::string xml = "<resource>";
    for (size_t i = 0; i < mPieces.size(); ++i) {
        const Piece& p = mPieces[i];
        const Place& at = places[i];
        for (int j = 0; j < p.h; ++j)
            for (int k = 0; k < p.w; ++k) {
                bool inside = true;
                if (p.shape == Shape::Disc) {
                    const double dx = k + 0.5 - p.w / 2.0, dy = j + 0.5 - p.h / 2.0, r = std::min(p.w, p.h) / 2.0;
                    inside = dx * dx + dy * dy <= r * r;
                }
                if (inside)
                    pixels[static_cast<size_t>(at.y + j) * static_cast<size_t>(width) + static_cast<size_t>(at.x + k)] =
                        p.argb;
            }
        xml += "<object><properties name=\"" + p.name + "\" x=\"" + Number(p.x) + "\" y=\"" + Number(p.y) + "\" " +
               p.attributes + "/><frame x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y) +
               "\" w=\"" + std::to_string(p.w) + "\" h=\"" + std::to_string(p.h) + "\"/></object>";
    }
    xml += "</resource>";
    WriteTestFile("data/xml/" + mName + ".xml", xml);
    WriteTga("data/" + mName + "/" + mName, width, height, pixels);
}
