/*
 * Keeps freed blocks in per-thread lists, so no locking is needed. Allocate and Free both work out
 * the list from the size alone, so a block must be freed with the size it was requested with.
 */
#include "engine/routine/FramePool.h"

#include <new>

namespace engine {

namespace {
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32;

// The link is written into the freed block itself, so listing it takes no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* heads[kClasses] = {};
    std::size_t heapBlocks = 0;
};

Pools& ThreadPools() {
    thread_local Pools pools;
    return pools;
}

std::size_t ClassOf(std::size_t size) {
    // Rounds up: 1 to 64 bytes give class 0, 65 gives 1, 2048 gives 31; 2049 gives 32, which goes
    // to the heap.
    return (size + kClassSize - 1) / kClassSize - 1;
}
} // namespace

void* FramePool::Allocate(std::size_t size) {
#ifdef CLUTCHBOUND_HEAP_FRAMES
    return ::operator new(size);
#endif
    std::size_t c = ClassOf(size);
    if (c >= kClasses)
        return ::operator new(size);
    auto& pools = ThreadPools();
    if (FreeBlock* block = pools.heads[c]) {
        pools.heads[c] = block->next;
        return block;
    }
    ++pools.heapBlocks;
    // Takes the full class size, since a larger frame of this class may reuse the block.
    return ::operator new((c + 1) * kClassSize);
}

void FramePool::Free(void* block, std::size_t size) noexcept {
#ifdef CLUTCHBOUND_HEAP_FRAMES
    ::operator delete(block);
    return;
#endif
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto& pools = ThreadPools();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pools.heads[c];
    pools.heads[c] = b;
}

void FramePool::ReleaseFree() noexcept {
    auto& pools = ThreadPools();
    for (FreeBlock*& head : pools.heads)
        while (FreeBlock* block = head) {
            head = block->next;
            ::operator delete(block);
        }
}

std::size_t FramePool::HeapBlocks() {
    return ThreadPools().heapBlocks;
}

} // namespace engine
