#include "base/SoundEvents.h"

namespace Kite {

namespace {
SoundEvents* gInstalled = nullptr;
} // namespace

SoundEvents* GetSoundEvents() { return gInstalled; }
void SetSoundEvents(SoundEvents* events) { gInstalled = events; }

} // namespace Kite
