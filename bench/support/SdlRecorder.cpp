/*
 * Puts a recorder between the engine and SDL. The SDL functions defined at the end take the
 * engine's calls, keep a copy in the current recording if there is one, and then pass the call to
 * SDL through the Real functions. Start empties a recording and makes it the current one, Stop
 * detaches it, and Replay walks its list in the original order through the same Real functions.
 * The two halves meet in one global pointer without a lock, so Start, Stop and the calls being
 * recorded belong on one thread.
 */
#include "SdlRecorder.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

namespace bench {

namespace {

// The vertices and indices of a geometry call are kept in the recording's
// arrays, which keep their memory from frame to frame: recording a frame
// costs a copy of its vertices and no allocation.
struct Geometry {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    // Offsets into the recording's arrays, not pointers, because the arrays may move as later
    // calls append to them. With 8 vertices already kept, a quad gets firstVertex 8 and
    // vertexCount 4.
    size_t firstVertex, vertexCount;
    // An indexCount of 0 stands for a call without indices. The index values are copied unchanged,
    // so they count from firstVertex and not from the start of the array.
    size_t firstIndex, indexCount;
};
struct Copy {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    // Whether each pointer was given. To SDL a null means the whole texture or the whole target,
    // which a zeroed rectangle would not, so a rectangle counts only when its flag is set.
    bool hasSource, hasDest;
    SDL_Rect source, dest;
};
struct TextureColor {
    SDL_Texture* texture;
    Uint8 r, g, b;
};
struct TextureAlpha {
    SDL_Texture* texture;
    Uint8 a;
};
struct TextureBlend {
    SDL_Texture* texture;
    SDL_BlendMode mode;
};
struct DrawColor {
    SDL_Renderer* renderer;
    Uint8 r, g, b, a;
};
struct DrawBlend {
    SDL_Renderer* renderer;
    SDL_BlendMode mode;
};
struct Fill {
    SDL_Renderer* renderer;
    bool whole;
    SDL_Rect rect;
};
struct Line {
    SDL_Renderer* renderer;
    int x1, y1, x2, y2;
};
struct Clip {
    SDL_Renderer* renderer;
    // True when the rectangle was null, which turns clipping off; rect is then zeroed and not
    // used.
    bool none;
    SDL_Rect rect;
};
using Call = std::variant<Geometry, Copy, TextureColor, TextureAlpha, TextureBlend, DrawColor, DrawBlend, Fill, Line, Clip>;

struct Recording {
    // In the order made: state calls sit between the draws they affect, so reordering would change
    // the picture.
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    double copySeconds = 0; // spent copying vertices and indices
};
// The recording that receives calls, or null. Starting a second one takes over from the first.
Recording* gRecording = nullptr;

// RTLD_NEXT looks past the executable's own definition to the next one in the search order.
// Calling SDL by name from a Real function would come back to the wrapper and recurse without end.
template <typename F>
F Real(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "no %s in SDL\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// The local static looks a function up once, on its first use, and takes the pointer type from
// SDL's own declaration, so the cast cannot drift from the header.
#define KITE_REAL(name) static const auto real = Real<decltype(&::name)>(#name)

int RealGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* i, int ni)
{
    KITE_REAL(SDL_RenderGeometry);
    return real(r, t, v, n, i, ni);
}
int RealCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d)
{
    KITE_REAL(SDL_RenderCopy);
    return real(r, t, s, d);
}
int RealTextureColor(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b)
{
    KITE_REAL(SDL_SetTextureColorMod);
    return real(t, r, g, b);
}
int RealTextureAlpha(SDL_Texture* t, Uint8 a)
{
    KITE_REAL(SDL_SetTextureAlphaMod);
    return real(t, a);
}
int RealTextureBlend(SDL_Texture* t, SDL_BlendMode m)
{
    KITE_REAL(SDL_SetTextureBlendMode);
    return real(t, m);
}
int RealDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 g, Uint8 b, Uint8 a)
{
    KITE_REAL(SDL_SetRenderDrawColor);
    return real(r, cr, g, b, a);
}
int RealDrawBlend(SDL_Renderer* r, SDL_BlendMode m)
{
    KITE_REAL(SDL_SetRenderDrawBlendMode);
    return real(r, m);
}
int RealFill(SDL_Renderer* r, const SDL_Rect* rect)
{
    KITE_REAL(SDL_RenderFillRect);
    return real(r, rect);
}
int RealLine(SDL_Renderer* r, int x1, int y1, int x2, int y2)
{
    KITE_REAL(SDL_RenderDrawLine);
    return real(r, x1, y1, x2, y2);
}
int RealClip(SDL_Renderer* r, const SDL_Rect* rect)
{
    KITE_REAL(SDL_RenderSetClipRect);
    return real(r, rect);
}

// Drops the call when nothing is recording, so most wrappers call it without a check.
void Record(Call call)
{
    if (gRecording)
        gRecording->calls.push_back(call);
}

} // namespace

// Derives from Recording so that gRecording can point at it without the wrappers having to name
// this private type.
struct SdlRecording::Data : Recording {};

SdlRecording::SdlRecording() : mData(new Data) {}

SdlRecording::~SdlRecording()
{
    // Detaches before the delete; otherwise gRecording could be left pointing at freed memory that
    // the next SDL call would write to.
    Stop();
    delete mData;
}

void SdlRecording::Start()
{
    mData->calls.clear();
    mData->vertices.clear();
    mData->indices.clear();
    mData->copySeconds = 0;
    gRecording = mData;
}

double SdlRecording::CopySeconds() const { return mData->copySeconds; }

void SdlRecording::Stop()
{
    // Only the current recording is detached, so stopping one that another has replaced leaves the
    // other running.
    if (gRecording == mData)
        gRecording = nullptr;
}

size_t SdlRecording::Calls() const { return mData->calls.size(); }

// Three indices make a triangle, or three vertices when there are no indices: 4 vertices with 6
// indices give 2, and so do 6 vertices alone. Copies, fills and lines add none.
size_t SdlRecording::Triangles() const
{
    size_t n = 0;
    for (const Call& c : mData->calls)
        if (const auto* g = std::get_if<Geometry>(&c))
            n += (g->indexCount == 0 ? g->vertexCount : g->indexCount) / 3;
    return n;
}

size_t SdlRecording::Draws() const
{
    size_t n = 0;
    for (const Call& c : mData->calls)
        if (std::holds_alternative<Geometry>(c) || std::holds_alternative<Copy>(c) ||
            std::holds_alternative<Fill>(c) || std::holds_alternative<Line>(c))
            ++n;
    return n;
}

// Counts a texture that differs from that of the previous geometry or copy, plus every blend mode
// call, whether or not the mode differs. Geometry with A, copy with A, geometry with B, a blend
// call, then geometry without a texture give 3. Fills and lines are passed over and leave the last
// texture as it was.
size_t SdlRecording::StateChanges() const
{
    size_t n = 0;
    const SDL_Texture* last = nullptr;
    // Needed because null is a real value here, geometry without a texture, and so cannot also
    // mean that nothing has been drawn yet.
    bool first = true;
    for (const Call& c : mData->calls) {
        const SDL_Texture* texture = nullptr;
        if (const auto* g = std::get_if<Geometry>(&c))
            texture = g->texture;
        else if (const auto* copy = std::get_if<Copy>(&c))
            texture = copy->texture;
        else {
            if (std::holds_alternative<TextureBlend>(c) || std::holds_alternative<DrawBlend>(c))
                ++n;
            continue;
        }
        if (!first && texture != last)
            ++n;
        first = false;
        last = texture;
    }
    return n;
}

// The kept renderer and texture pointers must still be valid, and textures are drawn with their
// present contents. State set before Start is not restored. Going through the Real functions keeps
// the replay from being recorded, which would grow the list while it is being walked.
void SdlRecording::Replay() const
{
    for (const Call& call : mData->calls) {
        if (const auto* g = std::get_if<Geometry>(&call))
            RealGeometry(g->renderer, g->texture, mData->vertices.data() + g->firstVertex,
                         static_cast<int>(g->vertexCount),
                         g->indexCount == 0 ? nullptr : mData->indices.data() + g->firstIndex,
                         static_cast<int>(g->indexCount));
        else if (const auto* c = std::get_if<Copy>(&call))
            RealCopy(c->renderer, c->texture, c->hasSource ? &c->source : nullptr, c->hasDest ? &c->dest : nullptr);
        else if (const auto* tc = std::get_if<TextureColor>(&call))
            RealTextureColor(tc->texture, tc->r, tc->g, tc->b);
        else if (const auto* ta = std::get_if<TextureAlpha>(&call))
            RealTextureAlpha(ta->texture, ta->a);
        else if (const auto* tb = std::get_if<TextureBlend>(&call))
            RealTextureBlend(tb->texture, tb->mode);
        else if (const auto* dc = std::get_if<DrawColor>(&call))
            RealDrawColor(dc->renderer, dc->r, dc->g, dc->b, dc->a);
        else if (const auto* db = std::get_if<DrawBlend>(&call))
            RealDrawBlend(db->renderer, db->mode);
        else if (const auto* f = std::get_if<Fill>(&call))
            RealFill(f->renderer, f->whole ? nullptr : &f->rect);
        else if (const auto* l = std::get_if<Line>(&call))
            RealLine(l->renderer, l->x1, l->y1, l->x2, l->y2);
        else if (const auto* cl = std::get_if<Clip>(&call))
            RealClip(cl->renderer, cl->none ? nullptr : &cl->rect);
    }
}

} // namespace bench

// The SDL functions the engine draws with, defined here so that the engine's
// calls pass through the recorder (the executable's definitions win over the
// shared library's); each hands the call on to SDL.
using namespace bench;

extern "C" {

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* i, int ni)
{
    // A call without vertices is not kept but still reaches SDL, so the caller gets SDL's own
    // answer.
    if (gRecording && v && n > 0) {
        const auto start = std::chrono::steady_clock::now();
        // Takes the array sizes as offsets, so it has to come before the insertions.
        Geometry g{r, t, gRecording->vertices.size(), static_cast<size_t>(n), gRecording->indices.size(), 0};
        gRecording->vertices.insert(gRecording->vertices.end(), v, v + n);
        if (i && ni > 0) {
            gRecording->indices.insert(gRecording->indices.end(), i, i + ni);
            g.indexCount = static_cast<size_t>(ni);
        }
        Record(g);
        gRecording->copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return RealGeometry(r, t, v, n, i, ni);
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d)
{
    if (gRecording)
        Record(Copy{r, t, s != nullptr, d != nullptr, s ? *s : SDL_Rect{}, d ? *d : SDL_Rect{}});
    return RealCopy(r, t, s, d);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b)
{
    // Recorded before SDL answers, so a call that SDL refuses is kept and replayed too.
    Record(TextureColor{t, r, g, b});
    return RealTextureColor(t, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a)
{
    Record(TextureAlpha{t, a});
    return RealTextureAlpha(t, a);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode m)
{
    Record(TextureBlend{t, m});
    return RealTextureBlend(t, m);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 g, Uint8 b, Uint8 a)
{
    Record(DrawColor{r, cr, g, b, a});
    return RealDrawColor(r, cr, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode m)
{
    Record(DrawBlend{r, m});
    return RealDrawBlend(r, m);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect)
{
    Record(Fill{r, rect == nullptr, rect ? *rect : SDL_Rect{}});
    return RealFill(r, rect);
}

int SDL_RenderDrawLine(SDL_Renderer* r, int x1, int y1, int x2, int y2)
{
    Record(Line{r, x1, y1, x2, y2});
    return RealLine(r, x1, y1, x2, y2);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect)
{
    // Kept so that replayed draws are cut to the same area; StateChanges does not count it.
    Record(Clip{r, rect == nullptr, rect ? *rect : SDL_Rect{}});
    return RealClip(r, rect);
}

} // extern "C"
