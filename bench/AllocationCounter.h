/*
 * The replaced forms of new funnel into two CountedAllocate overloads, which raise one shared
 * counter and take memory from the C heap; the delete forms hand it back with free. Throwing forms
 * pass through CountedOrThrow, while the nothrow ones return a null result as it is. The count
 * only rises, so a caller works with the difference of two readings.
 */
#pragma once
// Counts heap allocations by replacing the global operator new. Include it in
// the one source file of a benchmark program and read AllocationCount()
// before and after the measured loop.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchsupport {

inline std::size_t& AllocationCount() {
    // Starts at zero before any global constructor runs, so allocations made that early are
    // counted too.
    static std::size_t count = 0;
    return count;
}

inline void* CountedAllocate(std::size_t size) {
    ++AllocationCount();
    // malloc(0) may return null, which CountedOrThrow would take for exhausted memory, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}

inline void* CountedAllocate(std::size_t size, std::align_val_t align) {
    ++AllocationCount();
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 40 bytes at
    // alignment 32 become 71 / 32 * 32 = 64.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

// An empty pack picks the malloc overload, an alignment the aligned one.
template <typename... Align> void* CountedOrThrow(std::size_t size, Align... align) {
    if (void* p = CountedAllocate(size, align...))
        return p;
    throw std::bad_alloc();
}

} // namespace benchsupport

void* operator new(std::size_t size) {
    return benchsupport::CountedOrThrow(size);
}
void* operator new[](std::size_t size) {
    return benchsupport::CountedOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return benchsupport::CountedOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return benchsupport::CountedOrThrow(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return benchsupport::CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return benchsupport::CountedAllocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
