#pragma once
#include <string>

class DrawContext;
struct McfObject;
namespace Kite {
class Image;
class McfFile;
} // namespace Kite

// Pieces of McfObject::Draw kept in files of their own.

// The object's frame cut into mColumns x mRows cells, each a pair of
// triangles that a "_grid" handler may move. At most kMaxGridCells cells
// are drawn.
inline constexpr int kMaxGridCells = 16384;
void DrawObjectGrid(DrawContext* dc, McfObject& object, Kite::Image* image, Kite::McfFile& scene);

// An object whose name begins with '#': the string-table text of its key.
void DrawObjectLabel(DrawContext* dc, McfObject& object, Kite::McfFile& scene);

// A label text holding '%': "%s" becomes the player's name and "%%" a single
// '%'; every other character is kept as it is.
std::string FormatLabelText(const std::string& text, const std::string& playerName);

// True when the object is drawn as a pair of triangles (or a grid) rather
// than as a plain image.
bool DrawsAsQuad(const McfObject& object, const Kite::McfFile& scene);

// True when drawing the object puts its picture on the screen and nothing
// more: no object effect, particles, nested scene, replacement, video,
// label, grid, centring or additive mode; only its frame of the picture,
// through its quad or plainly.
bool DrawsOnlyItsPicture(const McfObject& object);

// An object's alpha within its scene's alpha, as a byte: a x m / 255, so an
// opaque object in an opaque scene stays opaque (255) and every other value
// is at most 1 above a x m / 256. Out-of-range alphas are clamped after the
// product, which is taken in 64 bits.
int ObjectAlphaByte(const McfObject& object, const Kite::McfFile& scene);

// The colour a<<24 | r<<16 | g<<8 | b of the object's tint at its alpha
// within the scene's alpha.
unsigned ObjectVertexColor(const McfObject& object, const Kite::McfFile& scene);

// True while the scene's Draw is running, further up the call chain: a
// nested scene that is any of its own ancestors is not drawn again.
bool IsSceneBeingDrawn(const Kite::McfFile* scene);
