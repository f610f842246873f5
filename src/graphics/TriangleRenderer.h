#pragma once
#include <SDL.h>

#include <cstdint>

// One corner of a textured, coloured triangle: 24 bytes. The colour is
// a<<24 | r<<16 | g<<8 | b and multiplies the texture's colour; u and v are
// fractions of the texture's width and height. Three consecutive vertices
// make one triangle.
struct TriVertex {
    float x = 0, y = 0, z = 0;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0, v = 0;
};
static_assert(sizeof(TriVertex) == 24, "a triangle vertex is 24 bytes");

// Copies count vertices into the renderer's vertex form, with x and y mapped
// to (x + ox) * sx and (y + oy) * sy; colour, u and v are kept.
void ToRendererVertices(const TriVertex* in, int count, float sx, float sy, float ox, float oy, SDL_Vertex* out);

// Draws triangleCount triangles (3 vertices each) with the texture's current
// blend mode, tinted by the colour and alpha modulation given (the
// texture's). The renderer's geometry call does not apply a texture's
// modulation, so it is multiplied into the vertex colours here, in place.
void RenderTriangles(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Vertex* vertices, int triangleCount,
                     const SDL_Color& modulation);
