#pragma once
#include <memory>
#include <string>

class DrawContext;
namespace Kite {
class Image;
class McfFile;
class PuzzleHost;
} // namespace Kite

namespace Kite::PuzzleKit {

// A clue picture from "Data/pics/", drawn by a puzzle's DrawOverlay while
// its condition holds. Loaded through the host the first time it is drawn
// and kept (freed with the puzzle); while the file is missing nothing is
// drawn and the load is tried again at the next draw. Its place is
// x = (int)(sceneX - w/2 + 20), y = (int)(sceneY - h/2 + 480), w/2 and h/2
// whole-number divisions.
class CluePicture {
public:
    // name: the picture's name under "Data/pics/" ("freq_hint").
    explicit CluePicture(std::string name);
    ~CluePicture();
    CluePicture(const CluePicture&) = delete;
    CluePicture& operator=(const CluePicture&) = delete;

    void Draw(DrawContext* dc, const McfFile* scene, PuzzleHost& host);
    const std::string& Path() const { return mPath; }
    Image* Picture() const { return mImage.get(); }

private:
    std::string mPath;
    std::unique_ptr<Image> mImage;
};

} // namespace Kite::PuzzleKit
