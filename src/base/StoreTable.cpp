/*
 * Draws one hash seed at the first call and returns it from then on; the static is initialised
 * once, even when several threads call together.
 */
#include "base/StoreTable.h"

#include <chrono>
#include <random>

uint64_t StoreHashSeed()
{
    static const uint64_t seed = [] {
        uint64_t value = 0x9E3779B97F4A7C15ull;
        try {
            std::random_device device;
            value ^= (uint64_t{device()} << 32) ^ device();
        } catch (const std::exception&) {
            // No source of randomness: the clock still varies per process.
            value ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        return value;
    }();
    return seed;
}
