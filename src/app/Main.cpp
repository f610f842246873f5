#include "app/FrameLoop.h"

#include <SDL.h>

#include <cstdlib>
#include <new>
#include <unistd.h>

// Process entry: the executable's folder becomes the working directory, so
// every data file is found relative to it. The arguments are not used.
int main(int argc, char** argv)
{
    try {
        if (char* base = SDL_GetBasePath()) {
            if (chdir(base) != 0) {
                // Stay where we are; data files will then be missing.
            }
            SDL_free(base);
        }
        SDL_SetMainReady();
        return AppMain(argc, argv);
    } catch (const std::bad_alloc&) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", "Out of memory - aborting", nullptr);
        return EXIT_FAILURE;
    }
}
