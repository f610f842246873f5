/*
 * Hands the base particle library a newly allocated pugixml reader or framework picture on each
 * factory call.
 */
#include "scene/McfEffectsLibrary.h"
#include "particles/PugiXMLLoader.h"
#include "scene/McfImage.h"

namespace Kite {

McfEffectsLibrary::~McfEffectsLibrary() = default;

Pfx::XMLLoader* McfEffectsLibrary::CreateLoader() { return new Pfx::PugiXMLLoader; }

Pfx::AnimImage* McfEffectsLibrary::CreateImage() { return new McfImage; }

} // namespace Kite
