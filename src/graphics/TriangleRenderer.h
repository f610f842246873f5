#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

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

// Draws triangleCount triangles (3 vertices each) with the texture's current
// blend mode, colour and alpha modulation. The renderer's geometry call does
// not apply the texture's modulation, so it is multiplied into the vertex
// colours here. scratch is reused between calls.
void RenderTriangles(SDL_Renderer* renderer, SDL_Texture* texture, const TriVertex* vertices,
                     int triangleCount, std::vector<SDL_Vertex>& scratch);
