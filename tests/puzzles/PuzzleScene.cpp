/*
 * Turns the pieces a test has listed into pixel blocks and hands them to the atlas writer, in the
 * order they were added. Nothing reaches the disk until Write is called.
 */
#include "PuzzleScene.h"

#include "SceneAtlas.h"

#include <algorithm>

PuzzleScene& PuzzleScene::Add(const std::string& name, float x, float y, int w, int h, uint32_t argb, Shape shape,
                              const std::string& attributes)
{
    mPieces.push_back(Piece{name, x, y, w, h, argb, shape, attributes});
    return *this;
}

// With duplicate names the first one added wins. The pointer is into the vector, so a later Add
// may leave it dangling.
const PuzzleScene::Piece* PuzzleScene::Find(const std::string& name) const
{
    for (const Piece& p : mPieces)
        if (p.name == name)
            return &p;
    return nullptr;
}

void PuzzleScene::Write() const
{
    std::vector<AtlasPiece> drawn;
    drawn.reserve(mPieces.size());
    for (const Piece& p : mPieces) {
        std::vector<uint32_t> pixels(static_cast<size_t>(p.w) * static_cast<size_t>(p.h), 0);
        for (int j = 0; j < p.h; ++j)
            for (int k = 0; k < p.w; ++k) {
                bool inside = true;
                if (p.shape == Shape::Disc) {
                    // Measured from pixel centres: in a 4 by 4 disc the corner has 1.5² + 1.5² =
                    // 4.5, above r² = 4, and stays transparent.
                    const double dx = k + 0.5 - p.w / 2.0, dy = j + 0.5 - p.h / 2.0, r = std::min(p.w, p.h) / 2.0;
                    inside = dx * dx + dy * dy <= r * r;
                }
                if (inside)
                    pixels[static_cast<size_t>(j) * static_cast<size_t>(p.w) + static_cast<size_t>(k)] = p.argb;
            }
        drawn.push_back(AtlasPiece{p.name, p.x, p.y, p.w, p.h, std::move(pixels), p.attributes});
    }
    WriteSceneAtlas(mName, drawn);
}
