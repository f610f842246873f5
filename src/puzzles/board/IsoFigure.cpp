/*
 * Draws a walking figure and reads boards from small mask pictures. WalkingFigure::Find has to run
 * first, as it stores the scene and the frames that Draw later passes to DrawAt. MapGrid turns a
 * picture's size into a grid, MaskPixel reads its cells, and StepNeighbour moves between cell
 * indexes on that grid.
 */
#include "puzzles/board/IsoFigure.h"

#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"

#include <algorithm>

namespace Kite::BoardKit {

using namespace PuzzleKit;

// Only plain pointers are kept, so the scene has to outlive the figure. Before this call the scene
// is null and DrawAt paints nothing.
void WalkingFigure::Find(McfFile* scene)
{
    mScene = scene;
    for (int frame = 0; frame < 3; ++frame)
        for (int facing = 0; facing < 4; ++facing) {
            McfObject* object = FindPiece(scene, IndexedName("WALK", frame, "_" + std::to_string(facing)));
            SetHidden(object, true);
            mFrames[frame][facing] = object;
        }
}

McfObject* WalkingFigure::Frame(int frame, int facing) const
{
    if (frame < 0 || frame > 2 || facing < 0 || facing > 3)
        return nullptr;
    return mFrames[frame][facing];
}

int WalkingFigure::Height(int facing) const { return FrameHeight(mScene, Frame(0, facing)); }

void WalkingFigure::Draw(DrawContext* dc, const Pose& pose) const
{
    // The height of walking frame 0 serves all three frames, so the figure does not jump up or
    // down when it changes from walking to standing. A height of 60 puts it 40 above the cell's
    // point.
    const int h = Height(pose.facing);
    McfObject* standing = Frame(2, pose.facing);
    if (pose.progress <= 0) {
        if (standing)
            standing->fAlpha = 255;
        DrawAt(dc, mScene, standing, static_cast<float>(pose.x), static_cast<float>(pose.y - h / 2 - 10));
        return;
    }
    // progress runs down from 1 to 0, so k is the part of the way already covered.
    const float k = 1 - pose.progress;
    const float px = pose.fromX + (pose.toX - pose.fromX) * k;
    const float py = pose.fromY + (pose.toY - pose.fromY) * k - h / 2 - 10;
    // Frame 1 fades out while frame 0 fades in. At progress 1 the alphas are 0 for frame 0 and 255
    // for frame 1, at 0.5 they are 153 and 122.4, and from about 0.17 down frame 0 is full and
    // frame 1 gone.
    const float a0 = std::min(255.0f, (255 - pose.progress * 255) * 1.2f);
    const float a1 = std::min(255.0f, (255 - a0) * 1.2f);
    McfObject* first = Frame(0, pose.facing);
    McfObject* second = Frame(1, pose.facing);
    if (first)
        first->fAlpha = a0;
    if (second)
        second->fAlpha = a1;
    DrawAt(dc, mScene, first, px, py);
    DrawAt(dc, mScene, second, px, py);
    if (pose.standingOver && pose.progress < 0.2f && standing) {
        // Starts near 153 at progress 0.2 and reaches 255 at 0, where the standing branch above
        // takes over at full alpha.
        standing->fAlpha = 255 - pose.progress * 510;
        DrawAt(dc, mScene, standing, px, py);
    }
    // The frames are shared scene objects, so the alphas of the fade must not outlast this call.
    if (first)
        first->fAlpha = 255;
    if (second)
        second->fAlpha = 255;
    if (standing)
        standing->fAlpha = 255;
}

void DrawAt(DrawContext* dc, McfFile* scene, McfObject* object, float x, float y)
{
    if (!object || !scene)
        return;
    object->fX = x;
    object->fY = y;
    DrawPieceWith(dc, object, scene->mAtlas.get(), scene);
}

int FrameHeight(const McfFile* scene, const McfObject* object)
{
    return scene && object ? scene->GetFrameHeight(object->mFrame) : 0;
}

uint32_t MaskPixel(McfFile* scene, const McfObject* mask, int column, int row)
{
    if (!scene || !mask)
        return 0;
    return FrameAlphaAt(mask->mFrame, column, row, PictureOf(scene, const_cast<McfObject*>(mask)), scene, true);
}

std::optional<GridShape> MapGrid(McfFile* scene, const McfObject* map, int startCell, const std::string& what)
{
    const int w = scene->GetFrameWidth(map->mFrame), h = scene->GetFrameHeight(map->mFrame);
    // The side limits are tested before the product, which keeps w * h at 65536 or less. A 5 x 4
    // map has cells 0 to 19, so a start cell of 20 is refused. scene and map must not be null
    // here.
    if (w <= 0 || h <= 0 || w > kMaxMapSide || h > kMaxMapSide || w * h <= startCell) {
        LogSceneProblem(scene, what + " is " + std::to_string(w) + " x " + std::to_string(h) +
                                   " cells; it needs more than " + std::to_string(startCell) +
                                   " and at most " + std::to_string(kMaxMapSide) + " a side");
        return std::nullopt;
    }
    return GridShape(w, h);
}

int StepNeighbour(const GridShape& shape, int cell, int direction)
{
    static constexpr int kStep[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}; // left, up, right, down
    const std::optional<GridCell> at = shape.CellOf(cell);
    // The direction is checked before it indexes kStep; a cell outside the grid also ends here
    // with -1.
    if (!at || direction < 0 || direction > 3)
        return -1;
    const std::optional<GridCell> next = shape.Neighbour(*at, kStep[direction][0], kStep[direction][1]);
    return next ? shape.Index(*next) : -1;
}

} // namespace Kite::BoardKit
