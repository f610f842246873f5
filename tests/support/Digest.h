#pragma once
// A 64-bit FNV-1a digest over the bytes of the values added, for tests that
// pin many values at once or tell one picture from another.
#include <bit>
#include <cstdint>

namespace testsupport {

class Digest {
public:
    void Add(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            mHash ^= (v >> (8 * i)) & 0xFFu;
            mHash *= 0x100000001B3ull;
        }
    }
    void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
    void Add(int v) { Add(static_cast<uint32_t>(v)); }
    void Add(bool v) { Add(v ? 1u : 0u); }
    uint64_t Value() const { return mHash; }

private:
    uint64_t mHash = 0xCBF29CE484222325ull;
};

} // namespace testsupport

using testsupport::Digest;
