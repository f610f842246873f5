#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A puzzle scene written by a test: objects with one frame each, cut from
// an atlas that the writer draws (solid rectangles or discs of one colour,
// transparent around a disc), saved as "data/xml/<name>.xml" and the atlas
// "data/<name>/<name>" in the current game folder.
class PuzzleScene {
public:
    enum class Shape { Rect, Disc };
    struct Piece {
        std::string name;
        float x = 0, y = 0;
        int w = 10, h = 10;
        uint32_t argb = 0xFFFFFFFF;
        Shape shape = Shape::Rect;
        std::string attributes; // further properties, e.g. "a=\"30\""
    };

    explicit PuzzleScene(std::string name) : mName(std::move(name)) {}

    PuzzleScene& Add(const std::string& name, float x, float y, int w, int h, uint32_t argb = 0xFFFFFFFF,
                     Shape shape = Shape::Rect, const std::string& attributes = "");
    PuzzleScene& Disc(const std::string& name, float x, float y, int diameter, uint32_t argb = 0xFFFFFFFF)
    {
        return Add(name, x, y, diameter, diameter, argb, Shape::Disc);
    }
    // Writes the scene file and its atlas below the working directory.
    void Write() const;

    const std::string& Name() const { return mName; }
    const std::vector<Piece>& Pieces() const { return mPieces; }
    const Piece* Find(const std::string& name) const;

private:
    std::string mName;
    std::vector<Piece> mPieces;
};
