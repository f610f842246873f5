/*
 * Draws scene objects for a puzzle by changing their fields for one call and then restoring them
 * or setting fixed values. The piece helpers all end in DrawPieceWith, which lifts the invisible
 * mark. The two scope classes set the clip or the draw mode when built and reset it when
 * destroyed.
 */
#include "puzzles/kit/Drawing.h"

#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "puzzles/PuzzleHost.h"
#include "scene/McfFile.h"

#include <cmath>

namespace Kite::PuzzleKit {

void DrawPieceWith(DrawContext* dc, McfObject* object, Image* image, McfFile* scene)
{
    if (!dc || !object)
        return;
    const bool invisible = object->bInvisible;
    object->bInvisible = false;
    object->Draw(dc, image, scene);
    object->bInvisible = invisible;
}

void DrawPiece(DrawContext* dc, McfObject* object) { DrawPieceWith(dc, object, nullptr, nullptr); }

void DrawPieceAt(DrawContext* dc, McfObject* object, float x, float y)
{
    if (!object)
        return;
    // The move happens even with a null context; only the drawing is skipped.
    object->fX = x;
    object->fY = y;
    DrawPiece(dc, object);
}

void DrawPieceAtThenBack(DrawContext* dc, McfObject* object, float x, float y)
{
    if (!object)
        return;
    const float oldX = object->fX, oldY = object->fY;
    DrawPieceAt(dc, object, x, y);
    // A piece at 12.7 comes back at 12.
    object->fX = static_cast<float>(TruncToInt(oldX));
    object->fY = static_cast<float>(TruncToInt(oldY));
}

void DrawSelectionPulse(DrawContext* dc, McfObject* object, McfFile* scene, float seconds)
{
    if (!object || !scene)
        return;
    object->bAdditive = true;
    // The absolute value keeps alpha between 0 and 150 and makes the pulse repeat about every 0.63
    // seconds (pi / 5).
    object->fAlpha = std::fabs(150.0f * std::sin(5.0f * seconds));
    DrawPieceWith(dc, object, scene->mAtlas.get(), scene);
    object->bAdditive = false;
    object->fAlpha = 255;
}

void ClipToScene(DrawContext* dc, const McfFile* scene)
{
    if (!dc || !scene)
        return;
    dc->SetClipRect(TruncToInt(scene->fOffsetX), TruncToInt(scene->fOffsetY), 640, 480);
}

void ClipToScreen(DrawContext* dc, PuzzleHost& host)
{
    if (dc)
        dc->SetClipRect(0, 0, host.LogicalWidth(), host.LogicalHeight());
}

SceneClip::SceneClip(DrawContext* dc, const McfFile* scene, PuzzleHost& host) : mDc(dc), mHost(host)
{
    ClipToScene(dc, scene);
}

// This sets the whole screen, not the clip that was active before, so an inner SceneClip also ends
// an outer one's clip.
SceneClip::~SceneClip() { ClipToScreen(mDc, mHost); }

AdditiveDraw::AdditiveDraw(DrawContext* dc) : mDc(dc)
{
    if (mDc)
        mDc->SetDrawMode(1);
}

AdditiveDraw::~AdditiveDraw()
{
    if (mDc)
        mDc->SetDrawMode(0);
}

} // namespace Kite::PuzzleKit
