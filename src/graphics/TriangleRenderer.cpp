#include "graphics/TriangleRenderer.h"

namespace {
inline uint8_t Modulate(uint32_t channel, uint32_t factor)
{
    return static_cast<uint8_t>((channel * factor + 127) / 255);
}
} // namespace

void RenderTriangles(SDL_Renderer* renderer, SDL_Texture* texture, const TriVertex* vertices,
                     int triangleCount, std::vector<SDL_Vertex>& scratch)
{
    if (!renderer || !vertices || triangleCount <= 0)
        return;
    Uint8 modR = 255, modG = 255, modB = 255, modA = 255;
    if (texture) {
        SDL_GetTextureColorMod(texture, &modR, &modG, &modB);
        SDL_GetTextureAlphaMod(texture, &modA);
    }
    const size_t count = static_cast<size_t>(triangleCount) * 3;
    if (scratch.size() < count)
        scratch.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const TriVertex& in = vertices[i];
        SDL_Vertex& out = scratch[i];
        out.position = SDL_FPoint{in.x, in.y};
        out.color.r = Modulate((in.color >> 16) & 0xFF, modR);
        out.color.g = Modulate((in.color >> 8) & 0xFF, modG);
        out.color.b = Modulate(in.color & 0xFF, modB);
        out.color.a = Modulate(in.color >> 24, modA);
        out.tex_coord = SDL_FPoint{in.u, in.v};
    }
    SDL_RenderGeometry(renderer, texture, scratch.data(), static_cast<int>(count), nullptr, 0);
}
