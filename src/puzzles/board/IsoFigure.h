#pragma once
#include "puzzles/kit/Grid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DrawContext;
struct McfObject;
namespace Kite {
class McfFile;
}

namespace Kite::BoardKit {

// A board seen from above at an angle, read from small mask pictures of
// the scene (one pixel per cell) and drawn back to front.

// The figure that walks over such a board: twelve pictures "WALK%d_%d",
// frame 0 to 2 (two walking poses and the standing one) and direction 0 to
// 3.
class WalkingFigure {
public:
    void Find(McfFile* scene);
    McfObject* Frame(int frame, int facing) const;
    // The frame height of walking frame 0 of the facing.
    int Height(int facing) const;

    struct Pose {
        int facing = 0;
        float progress = 0;       // 1 at the start of a step, 0 standing
        int x = 0, y = 0;         // the cell drawn at
        int fromX = 0, fromY = 0; // the step's cells while walking
        int toX = 0, toY = 0;
        bool standingOver = true; // lay the standing frame over the end of a step

        // A step under way from the point (x0, y0) to (x1, y1).
        void Step(float stepProgress, int x0, int y0, int x1, int y1)
        {
            progress = stepProgress;
            fromX = x0;
            fromY = y0;
            toX = x1;
            toY = y1;
        }
    };
    // Standing: the standing frame at (x, y - h/2 - 10). Walking: the two
    // walking frames cross-faded at the point between the step's cells,
    // and near the end the standing frame over them.
    void Draw(DrawContext* dc, const Pose& pose) const;

private:
    McfFile* mScene = nullptr;
    McfObject* mFrames[3][4] = {};
};

// Draws an object of the scene with the scene's atlas at a point of the
// scene; the object keeps that position.
void DrawAt(DrawContext* dc, McfFile* scene, McfObject* object, float x, float y);
// The height of an object's current frame (0 for none).
int FrameHeight(const McfFile* scene, const McfObject* object);
// The whole pixel word of a mask picture's cell (0 for none).
uint32_t MaskPixel(McfFile* scene, const McfObject* mask, int column, int row);
// A cell is marked when the blue byte of its pixel is above 128.
inline bool MaskMarked(uint32_t pixel) { return (pixel & 0xFF) > 128; }

// The grid of a map picture, one pixel per cell; nothing, logged with the
// map's description, when the picture has no cells, is over kMaxMapSide a
// side or holds no more cells than the start cell's index.
inline constexpr int kMaxMapSide = 256;
std::optional<PuzzleKit::GridShape> MapGrid(McfFile* scene, const McfObject* map, int startCell,
                                            const std::string& what);
// A board on a map picture started: its grid, its back-to-front drawing
// order and a default cell for each grid cell; false, leaving all three as
// they were, when the map has no grid.
template <typename Cell>
bool StartMapBoard(McfFile* scene, const McfObject* map, int startCell, const std::string& what,
                   PuzzleKit::GridShape& shape, std::vector<PuzzleKit::GridCell>& order, std::vector<Cell>& cells)
{
    const std::optional<PuzzleKit::GridShape> grid = MapGrid(scene, map, startCell, what);
    if (!grid)
        return false;
    shape = *grid;
    order = PuzzleKit::BackToFrontOrder(shape);
    cells.resize(static_cast<size_t>(shape.Columns()) * static_cast<size_t>(shape.Rows()));
    return true;
}
// The cell next to one in a direction (0 left, 1 up, 2 right, 3 down), or -1.
int StepNeighbour(const PuzzleKit::GridShape& shape, int cell, int direction);

} // namespace Kite::BoardKit
