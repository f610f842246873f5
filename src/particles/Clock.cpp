/*
 * Changes rate and step length together, so that their product stays 1000.
 */
#include "particles/Clock.h"

namespace Pfx {

float gUpdateFrequency = 30.0f;
float gUpdateTime = 1000.0f / 30.0f;

void SetUpdateFrequency(float updatesPerSecond)
{
    gUpdateFrequency = updatesPerSecond;
    gUpdateTime = 1000.0f / updatesPerSecond;
}

} // namespace Pfx
