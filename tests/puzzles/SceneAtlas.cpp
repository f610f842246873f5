/*
 * Lays the pieces out on shelves, copies their pixels into one image and describes the same
 * rectangles in XML. The places are worked out in a first pass because the image size must be
 * known before any pixel is copied.
 */
#include "SceneAtlas.h"

#include "support/TempGameDir.h"
#include "support/TgaFiles.h"

#include <algorithm>

namespace {

void WriteTga(const std::string& base, int width, int height, const std::vector<uint32_t>& argb)
{
    WriteTestFile(base + ".tga", MakeTga(width, height, argb));
    WriteTestFile(base + ".gif", "placeholder");
}

std::string Number(float v)
{
    std::string s = std::to_string(v);
    // "12.500000" becomes "12.5"; "300.000000" stops at the point, which is then dropped, so the
    // zeros of 300 itself survive.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

void WriteSceneAtlas(const std::string& name, const std::vector<AtlasPiece>& pieces)
{
    const int maxWidth = 2048;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0, width = 1;
    for (const AtlasPiece& p : pieces) {
        // Two pieces 1000 wide leave x at 2002, so a third of 100 would reach 2102 and opens a new
        // shelf. A piece wider than the limit still gets placed, and the atlas grows to hold it.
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
    // At least one pixel each way, so an empty list still gives a valid image size.
    const int height = std::max(1, y + shelf);
    std::vector<uint32_t> atlas(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::string xml = "<resource>";
    for (size_t n = 0; n < pieces.size(); ++n) {
        const AtlasPiece& p = pieces[n];
        const Place& at = places[n];
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i)
                atlas[static_cast<size_t>(at.y + j) * static_cast<size_t>(width) + static_cast<size_t>(at.x + i)] =
                    p.pixels[static_cast<size_t>(j * p.w + i)];
        // Name and attributes go in unescaped, so they must already be valid inside XML.
        xml += "<object><properties name=\"" + p.name + "\" x=\"" + Number(p.x) + "\" y=\"" + Number(p.y) + "\" " +
               p.attributes + "/><frame x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y) +
               "\" w=\"" + std::to_string(p.w) + "\" h=\"" + std::to_string(p.h) + "\"/></object>";
    }
    xml += "</resource>";
    WriteTestFile("data/xml/" + name + ".xml", xml);
    WriteTga("data/" + name + "/" + name, width, height, atlas);
}
