// Pixel buffers: small ones from malloc, large ones in huge pages, with the
// last large one freed kept for reuse. Every block starts with a header that
// records its size, so that freeing knows what kind of block it is. The
// pages of a large block fresh from the system are faulted in by a helper
// thread while its owner starts filling it: the kernel clears new pages
// (64 MB for a 4096 x 4096 picture) beside a decoder writing rows instead
// of in front of it.
#include "graphics/Image.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

namespace Kite {

namespace {

constexpr size_t kHeader = 64; // keeps the pixels 64-byte aligned
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLarge = 2 * kHugePage;                   // from here on: huge pages, reuse
constexpr size_t kMaxKept = (size_t{64} << 20) + kHugePage; // a 4096 x 4096 picture

struct BlockHeader {
    size_t capacity; // bytes of the whole block
};

// The header of a large block: also the helper that faults its pages in,
// joined when the block is freed or kept.
struct LargeHeader : BlockHeader {
    std::thread pager;
};
static_assert(sizeof(LargeHeader) <= kHeader);

// Starts faulting in the pages of a fresh large block (a hint: where the
// kernel or a thread is missing, the pages come as they are written).
void StartPaging(void* block, size_t bytes)
{
    auto* header = static_cast<LargeHeader*>(block);
    try {
        header->pager = std::thread([block, bytes] { madvise(block, bytes, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
    }
}

void StopPaging(void* block)
{
    auto* header = static_cast<LargeHeader*>(block);
    if (header->pager.joinable())
        header->pager.join();
}

void FreeLarge(void* block)
{
    if (!block)
        return;
    StopPaging(block);
    std::destroy_at(static_cast<LargeHeader*>(block));
    std::free(block);
}

// The one large block kept after it was freed. Made once and never
// destroyed, so that images freed late at exit still find it.
struct SpareBlock {
    std::mutex mutex;
    void* block = nullptr;
    size_t capacity = 0;
};

SpareBlock& Spare()
{
    static SpareBlock* spare = new SpareBlock;
    return *spare;
}

// A kept block of at least `bytes` and not more than twice that, or null.
void* TakeSpare(size_t bytes)
{
    SpareBlock& spare = Spare();
    std::lock_guard<std::mutex> lock(spare.mutex);
    if (!spare.block || spare.capacity < bytes || spare.capacity > 2 * bytes)
        return nullptr;
    void* block = spare.block;
    spare.block = nullptr;
    spare.capacity = 0;
    return block;
}

void* NewBlock(size_t bytes, bool cleared)
{
    if (bytes < kLarge)
        return cleared ? std::calloc(bytes, 1) : std::malloc(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = TakeSpare(rounded);
    if (block) {
        if (cleared)
            std::memset(static_cast<char*>(block) + kHeader, 0, bytes - kHeader);
        return block;
    }
    block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        return nullptr;
    madvise(block, rounded, MADV_HUGEPAGE); // a hint: without it, ordinary pages
    new (block) LargeHeader{{rounded}, {}};
    StartPaging(block, rounded);
    if (cleared)
        std::memset(static_cast<char*>(block) + kHeader, 0, bytes - kHeader);
    return block;
}

} // namespace

void PixelBufferFree::operator()(uint32_t* pixels) const
{
    if (!pixels)
        return;
    void* block = reinterpret_cast<char*>(pixels) - kHeader;
    const size_t capacity = static_cast<BlockHeader*>(block)->capacity;
    if (capacity < kLarge) {
        std::free(block);
        return;
    }
    if (capacity > kMaxKept) {
        FreeLarge(block);
        return;
    }
    StopPaging(block);
    SpareBlock& spare = Spare();
    void* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(spare.mutex);
        previous = spare.block;
        spare.block = block;
        spare.capacity = capacity;
    }
    FreeLarge(previous);
}

PixelBuffer AllocatePixels(int width, int height, bool cleared)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    const size_t bytes = kHeader + static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
    void* block = NewBlock(bytes, cleared);
    if (!block)
        return nullptr;
    if (bytes < kLarge)
        static_cast<BlockHeader*>(block)->capacity = bytes;
    return PixelBuffer(reinterpret_cast<uint32_t*>(static_cast<char*>(block) + kHeader));
}

} // namespace Kite
