#pragma once
#include "base/Types.h"
#include "graphics/TriangleRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DrawContext;
struct McfObject;
namespace Kite {
class Image;
class McfFile;
class MemoryImage;
} // namespace Kite

namespace Kite::BoardKit {

// The maze's fog: a puff of smoke over every foggy cell, each turned to its
// own angle, drawn back to front over the whole maze. Turned sprites are
// the slowest thing the software renderer draws (and, on a virtual display,
// a thousand overlapping ones cost the accelerated renderer more than one
// picture of the same size), so the puffs are drawn on the CPU into one
// picture, pixel for pixel as the software renderer draws them, and the
// picture is drawn as one image. It is kept from frame to frame: a puff is
// drawn again when its fog has thinned visibly; the turning (a fraction of
// a degree per frame) is caught up band by band down the picture, so that
// no corner of a puff lags more than a pixel behind its turn. Anything that
// moves every puff (the scene's offset, the window's size, the smoke's
// frame or tint) starts the picture afresh.
class MazeFog {
public:
    // One puff: its cell (a cell keeps its number), the smoke's position on
    // the scene, its turn in degrees and its alpha as `fAlpha`.
    struct Puff {
        int cell = 0;
        float x = 0, y = 0, angle = 0, alpha = 0;
    };

    // A puff is drawn again once its alpha changed by this much (of 255).
    static constexpr int kAlphaStep = 3;
    // The largest lag of a puff's corners behind its turn, in pixels.
    static constexpr float kLagPixels = 1.0f;
    // The picture is caught up in bands of this many rows.
    static constexpr int kBandRows = 16;

    MazeFog();
    ~MazeFog();
    MazeFog(const MazeFog&) = delete;
    MazeFog& operator=(const MazeFog&) = delete;

    // True when the smoke can be drawn this way: a plain sprite of the
    // scene's atlas with nothing attached. (Otherwise the caller draws each
    // puff through the scene's own drawing.)
    static bool Suits(const McfFile* scene, const McfObject* smoke);

    // The next draw starts the picture afresh (a new layout of the maze).
    void Forget();

    // Draws the puffs, given in drawing order, with the smoke object (whose
    // position, angle, scale and alpha are set for each puff, as the scene
    // draws it). `seconds` is the puzzle's running time, `turnSpeed` the
    // fastest turn of a puff in degrees per second; `screen` the logical
    // screen, which holds the picture.
    void Draw(DrawContext* dc, McfFile* scene, McfObject* smoke, const std::vector<Puff>& puffs, float seconds,
              float turnSpeed, const IntRect& screen);

private:
    // A puff as drawn this frame: its two triangles in window pixels, the
    // square its corners stay in at any turn, its alpha and the alpha the
    // picture shows it with.
    struct Drawn {
        int cell = 0;
        std::array<TriVertex, 6> quad;
        IntRect reach;
        int alpha = 0, shown = 0;
    };
    // What the picture shows of a cell's puff.
    struct Shown {
        int alpha = 0; // 0: none
        IntRect reach;
        uint32_t frame = 0; // the last frame that had it
    };
    // Everything that moves every puff at once.
    struct Setting {
        std::array<TriVertex, 6> quad; // a puff at the origin, unturned
        float sx = 0, sy = 0;
        const Image* atlas = nullptr;
        IntRect screen;
        bool operator==(const Setting& other) const;
    };

    bool Prepare(DrawContext* dc, McfFile* scene, McfObject* smoke, const std::vector<Puff>& puffs,
                 const IntRect& screen);
    void Start(const IntRect& screen);
    IntRect ChangedPuffs();
    void Refresh(const IntRect& rect, const uint32_t* texels, int texelWidth, int texelHeight);

    std::vector<Drawn> mDrawn;
    std::vector<Shown> mShown; // by cell
    std::vector<int> mShownCells;
    uint32_t mFrame = 0;
    Setting mSetting;
    bool bFresh = true;
    std::unique_ptr<MemoryImage> mPicture;
    IntRect mPlace;  // the picture on the logical screen
    IntRect mPixels; // the window pixels it holds (without zoom)
    float fLagDegrees = 0; // the turn that moves a corner by kLagPixels
    float fLastSeconds = 0;
    float fBandsOwed = 0;
    int mNextBand = 0;
};

} // namespace Kite::BoardKit
