/*
 * Converts triangle corners to SDL's vertex form and draws them, folding the tint into the vertex
 * colours first.
 */
#include "graphics/TriangleRenderer.h"

namespace {
// Adding 127 rounds to the nearest value: 100 * 99 gives 39, where plain division would give 38.
// 255 * 255 stays 255, so the result fits a byte.
inline uint8_t Modulate(uint32_t channel, uint32_t factor)
{
    return static_cast<uint8_t>((channel * factor + 127) / 255);
}
} // namespace

void ToRendererVertices(const TriVertex* in, int count, float sx, float sy, float ox, float oy, SDL_Vertex* out)
{
    for (int i = 0; i < count; ++i) {
        const TriVertex& v = in[i];
        SDL_Vertex& o = out[i];
        // The offset is added before scaling: x 10, ox 5 and sx 2 give 30. The depth z is dropped.
        o.position = SDL_FPoint{(v.x + ox) * sx, (v.y + oy) * sy};
        o.color = SDL_Color{static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                            static_cast<Uint8>(v.color), static_cast<Uint8>(v.color >> 24)};
        o.tex_coord = SDL_FPoint{v.u, v.v};
    }
}

void RenderTriangles(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Vertex* vertices, int triangleCount,
                     const SDL_Color& modulation)
{
    if (!renderer || !vertices || triangleCount <= 0)
        return;
    const int count = triangleCount * 3;
    // A factor of 255 leaves a channel as it is.
    const SDL_Color& m = modulation;
    if (m.r != 255 || m.g != 255 || m.b != 255 || m.a != 255) {
        // The vertices keep the tint, so drawing the same array again would apply it twice.
        for (int i = 0; i < count; ++i) {
            SDL_Color& c = vertices[i].color;
            c.r = Modulate(c.r, m.r);
            c.g = Modulate(c.g, m.g);
            c.b = Modulate(c.b, m.b);
            c.a = Modulate(c.a, m.a);
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices, count, nullptr, 0);
}
