/*
 * Looks up the receiver at each send and passes both texts on unchanged.
 */
#include "base/SoundEvents.h"

namespace Kite {

void SendSoundEvent(const char* event, const char* name)
{
    if (SoundEvents* events = SoundEvents::Installed())
        events->OnEvent(event, name);
}

} // namespace Kite
