/*
 * Turns a particle's file name into a picture path and owns the picture found there, freeing the
 * one held before.
 */
#include "scene/McfImage.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/McfParticleManager.h"

namespace Kite {

McfImage::McfImage() = default;
McfImage::~McfImage() { ForgetParticleSprite(this); }

std::string ParticleImagePath(const std::string& fileName)
{
    size_t slash = fileName.find_last_of("/\\");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The search starts after the last slash, so dots in folder names don't count:
    // "a.b/spark.x.png" gives "data/particles/spark".
    size_t dot = fileName.find('.', start);
    return "data/particles/" + fileName.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

bool McfImage::Load(const std::string& fileName)
{
    mImage.reset(GetAppImage(ParticleImagePath(fileName)));
    return true;
}

void McfImage::SetImage(Image* image) { mImage.reset(image); }

} // namespace Kite
