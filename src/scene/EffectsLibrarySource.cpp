/*
 * Finds a particle effect's prototype by name, first in the installed effects library and then
 * through the string table, and answers null when neither leads to one.
 */
#include "scene/EffectsLibrarySource.h"

#include "base/StringSource.h"
#include "scene/McfEffectsLibrary.h"

namespace Kite {

Pfx::Effect* FindParticleEffect(const std::string& name)
{
    EffectsLibrarySource* source = EffectsLibrarySource::Installed();
    McfEffectsLibrary* library = source ? source->GetEffectsLibrary() : nullptr;
    if (!library)
        return nullptr;
    if (Pfx::Effect* prototype = library->GetEffect(name))
        return prototype;
    // The name may be a string key whose text names the effect. This is followed once, so a text
    // that is itself a key isn't looked up again.
    const StringSource* strings = StringSource::Installed();
    const std::string* value = strings ? strings->FindString(name) : nullptr;
    return value ? library->GetEffect(*value) : nullptr;
}

} // namespace Kite
