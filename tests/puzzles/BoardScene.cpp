/*
 * Gathers the pieces of a test scene in memory, writes them out as an atlas and starts a board
 * puzzle on the result. Every adding method ends in Pixels, which appends one piece and returns
 * the scene, so calls can be chained and pieces keep the order they were added in. Nothing is
 * written before Write.
 */
#include "BoardScene.h"

#include "base/DataLog.h"
#include "puzzles/PuzzleCatalogue.h"

#include <algorithm>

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
            // Measures from the pixel's centre. With diameter 4 a corner gives 1.5 * 1.5 * 2 =
            // 4.5, more than r * r = 4, and stays transparent.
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
    // The longest row sets the width; cells past the end of a shorter row stay opaque black, that
    // is unmarked.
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

void BoardScene::Write() const { WriteSceneAtlas(mName, mPieces); }

Kite::CEventListener* BoardTest::StartBoard(const BoardScene& written, const std::string& puzzleName)
{
    // The order matters: LoadScene reads what Write has just produced, and the puzzle is made on
    // the loaded scene.
    written.Write();
    LoadScene(written.Name());
    puzzle = Kite::MakeScreenPuzzle(puzzleName, scene, host);
    return puzzle.get();
}

