/*
 * Draws a picture that is loaded on demand and placed relative to the scene offset.
 */
#include "puzzles/kit/CluePicture.h"

#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "puzzles/PuzzleHost.h"
#include "scene/McfFile.h"

#include <utility>

namespace Kite::PuzzleKit {

CluePicture::CluePicture(std::string name) : mPath("Data/pics/" + std::move(name)) {}

// Defined here, where Image is a complete type, because the unique_ptr member needs that to delete
// it.
CluePicture::~CluePicture() = default;

void CluePicture::Draw(DrawContext* dc, const McfFile* scene, PuzzleHost& host)
{
    if (!mImage)
        mImage = host.LoadImage(mPath);
    if (!mImage || !dc || !scene)
        return;
    const int w = mImage->GetWidth(), h = mImage->GetHeight();
    // With offset 0, a picture 101 wide starts at 0 - 50 + 20 = -30.
    dc->DrawImage(mImage.get(), TruncToInt(scene->fOffsetX - w / 2 + 20.0),
                  TruncToInt(scene->fOffsetY - h / 2 + 480.0));
}

} // namespace Kite::PuzzleKit
