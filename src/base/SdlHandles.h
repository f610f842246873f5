/*
 * Pairs each kind of SDL pointer with the SDL function that releases it, so that the owning handle
 * frees it when it goes out of scope.
 */
#pragma once
#include <SDL.h>
#include <memory>

// Owning handles for SDL objects.
struct SdlRWopsCloser {
    void operator()(SDL_RWops* rw) const { if (rw) SDL_RWclose(rw); }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlRWopsCloser>;

struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

struct SdlFreeDeleter {
    void operator()(void* p) const { SDL_free(p); }
};
// For memory that SDL itself allocates, which must go back through SDL_free, not delete.
template <typename T>
using SdlMallocPtr = std::unique_ptr<T, SdlFreeDeleter>;
