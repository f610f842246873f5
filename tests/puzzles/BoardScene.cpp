#include "BoardScene.h"

#include "base/DataLog.h"
#include "puzzles/PuzzleCatalogue.h"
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
    tga[17] = 0x28;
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

BoardScene& BoardScene::Add(const std::string& name, float x, float y, int w, int h, uint32_t argb,
                            const std::string& attributes)
{
    return Pixels(name, x, y, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb), attributes);
}

BoardScene& BoardScene::Disc(const std::string& name, float x, float y, int diameter, uint32_t argb)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(diameter * diameter), 0);
    const double r = diameter / 2.0;
    for (int j = 0; j < diameter; ++j)
        for (int i = 0; i < diameter; ++i) {
            const double dx = i + 0.5 - r, dy = j + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                pixels[static_cast<size_t>(j * diameter + i)] = argb;
        }
    return Pixels(name, x, y, diameter, diameter, std::move(pixels));
}

BoardScene& BoardScene::Pixels(const std::string& name, float x, float y, int w, int h, std::vector<uint32_t> pixels,
                               const std::string& attributes)
{
    mPieces.push_back(Piece{name, x, y, w, h, std::move(pixels), attributes});
    return *this;
}

BoardScene& BoardScene::Mask(const std::string& name, float x, float y, const std::vector<std::string>& rows,
                             char mark)
{
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const std::string& row : rows)
        w = std::max(w, static_cast<int>(row.size()));
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF000000u);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < static_cast<int>(rows[static_cast<size_t>(j)].size()); ++i) {
            const char c = rows[static_cast<size_t>(j)][static_cast<size_t>(i)];
            const bool marked = mark ? c == mark : (c != '.' && c != ' ');
            if (marked)
                pixels[static_cast<size_t>(j * w + i)] = 0xFF0000FFu;
        }
    return Pixels(name, x, y, w, h, std::move(pixels));
}

void BoardScene::Write() const
{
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
    std::vector<uint32_t> atlas(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::string xml = "<resource>";
    for (size_t n = 0; n < mPieces.size(); ++n) {
        const Piece& p = mPieces[n];
        const Place& at = places[n];
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i)
                atlas[static_cast<size_t>(at.y + j) * static_cast<size_t>(width) + static_cast<size_t>(at.x + i)] =
                    p.pixels[static_cast<size_t>(j * p.w + i)];
        xml += "<object><properties name=\"" + p.name + "\" x=\"" + Number(p.x) + "\" y=\"" + Number(p.y) + "\" " +
               p.attributes + "/><frame x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y) +
               "\" w=\"" + std::to_string(p.w) + "\" h=\"" + std::to_string(p.h) + "\"/></object>";
    }
    xml += "</resource>";
    WriteTestFile("data/xml/" + mName + ".xml", xml);
    WriteTga("data/" + mName + "/" + mName, width, height, atlas);
}

Kite::CEventListener* BoardTest::StartBoard(const BoardScene& written, const std::string& puzzleName)
{
    written.Write();
    LoadScene(written.Name());
    puzzle = Kite::MakeScreenPuzzle(puzzleName, scene, host);
    return puzzle.get();
}

LogCatcher::LogCatcher()
{
    ForgetLoggedBadData();
    SDL_LogGetOutputFunction(&mPrevious, &mPreviousData);
    SDL_LogSetOutputFunction(&LogCatcher::Record, this);
}

LogCatcher::~LogCatcher() { SDL_LogSetOutputFunction(mPrevious, mPreviousData); }

bool LogCatcher::Has(const std::string& part) const
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

void LogCatcher::Record(void* self, int, SDL_LogPriority, const char* message)
{
    static_cast<LogCatcher*>(self)->lines.emplace_back(message ? message : "");
}
