#pragma once
// Scenes for the board puzzles' tests: like PuzzleScene, but a piece may
// carry its own pixels (mask pictures read one pixel per cell), and a log
// catcher for the bad-data lines.
#include "PuzzleFixture.h"
#include "SceneAtlas.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class BoardScene {
public:
    using Piece = AtlasPiece;

    explicit BoardScene(std::string name) : mName(std::move(name)) {}

    BoardScene& Add(const std::string& name, float x, float y, int w, int h, uint32_t argb = 0xFFFFFFFF,
                    const std::string& attributes = "");
    BoardScene& Disc(const std::string& name, float x, float y, int diameter, uint32_t argb = 0xFFFFFFFF);
    BoardScene& Pixels(const std::string& name, float x, float y, int w, int h, std::vector<uint32_t> pixels,
                       const std::string& attributes = "");
    // A mask of w x h cells from rows of text: any character but '.' and ' '
    // marks the cell (blue 255), the others are 0.
    BoardScene& Mask(const std::string& name, float x, float y, const std::vector<std::string>& rows,
                     char mark = 0);
    void Write() const;
    const std::string& Name() const { return mName; }

private:
    std::string mName;
    std::vector<Piece> mPieces;
};

class BoardTest : public PuzzleTest {
protected:
    Kite::CEventListener* StartBoard(const BoardScene& written, const std::string& puzzleName);
};

