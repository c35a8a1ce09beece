#pragma once
// Recycles the memory of coroutine frames. Frames are sorted into 64-byte
// size classes up to 2 KiB; a freed block goes to its class's free list and
// serves the next frame of that class, so warm code allocates nothing.
#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    // Blocks taken from the general heap so far (for benchmarks).
    static std::size_t HeapBlocks();
    // Gives this thread's free blocks back to the general heap: after a
    // crowd's routines ended, so that its frames do not stay kept for good.
    // Warm code allocates its few frames again afterwards.
    static void ReleaseFree() noexcept;
};

} // namespace engine
