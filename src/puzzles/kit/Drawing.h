#pragma once

class DrawContext;
struct McfObject;
namespace Kite {
class McfFile;
class Image;
class PuzzleHost;
} // namespace Kite

namespace Kite::PuzzleKit {

// A puzzle's own draws of scene objects. The invisible mark keeps a piece
// out of the scene's own pass; for the puzzle's draw it is lifted for the
// call (the turned or scaled drawing path would otherwise skip the piece)
// and put back afterwards. A null object or context draws nothing.

// McfObject::Draw with no image and no scene override ("drawn").
void DrawPiece(DrawContext* dc, McfObject* object);
// McfObject::Draw with the given picture and scene (null: the defaults).
void DrawPieceWith(DrawContext* dc, McfObject* object, Image* image, McfFile* scene);
// "Moved to (x, y) and drawn": the position is set (and stays), then drawn.
void DrawPieceAt(DrawContext* dc, McfObject* object, float x, float y);
// Drawn at (x, y) for this call only: the piece goes back to its position
// afterwards, as whole numbers.
void DrawPieceAtThenBack(DrawContext* dc, McfObject* object, float x, float y);

// The selection pulse: the piece drawn a second time over the scene with
// the scene's atlas, additive, alpha |150 sin(5 t)| (t in seconds); then
// additive off and alpha 255.
void DrawSelectionPulse(DrawContext* dc, McfObject* object, McfFile* scene, float seconds);

// The clip to the 640 x 480 play area at the scene offset while the object
// lives; afterwards the whole logical screen.
class SceneClip {
public:
    SceneClip(DrawContext* dc, const McfFile* scene, PuzzleHost& host);
    ~SceneClip();
    SceneClip(const SceneClip&) = delete;
    SceneClip& operator=(const SceneClip&) = delete;

private:
    DrawContext* mDc;
    PuzzleHost& mHost;
};
void ClipToScene(DrawContext* dc, const McfFile* scene);
void ClipToScreen(DrawContext* dc, PuzzleHost& host);

// Additive drawing for the length of a scope (back to normal afterwards).
class AdditiveDraw {
public:
    explicit AdditiveDraw(DrawContext* dc);
    ~AdditiveDraw();
    AdditiveDraw(const AdditiveDraw&) = delete;
    AdditiveDraw& operator=(const AdditiveDraw&) = delete;

private:
    DrawContext* mDc;
};

} // namespace Kite::PuzzleKit
