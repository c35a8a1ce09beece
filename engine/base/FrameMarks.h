#pragma once
// Marks where each frame of a run loop begins and ends, for the allocation
// counter in bench/preload (preloaded into the real executable, it counts
// the main thread's allocations between the marks). Without that library the
// marks are weak symbols that resolve to nothing and cost a test each.
// Loading() marks the frame under way as one that loads (a scene, or an asset
// asked for the first time): its allocations are the load's, counted apart
// from the steady frames'.
extern "C" {
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
__attribute__((weak)) void ClutchboundFrameBegin();
__attribute__((weak)) void ClutchboundFrameEnd();
__attribute__((weak)) void ClutchboundFrameLoads();
#endif
}

namespace engine {

struct FrameMarks {
    static void Begin() {
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
        if (ClutchboundFrameBegin)
            ClutchboundFrameBegin();
#endif
    }
    static void End() {
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
        if (ClutchboundFrameEnd)
            ClutchboundFrameEnd();
#endif
    }
    static void Loading() {
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
        if (ClutchboundFrameLoads)
            ClutchboundFrameLoads();
#endif
    }
    // Begins a frame and ends it on leaving the scope, however it is left
    // (an earlier End is not repeated).
    struct Scope {
        Scope() { Begin(); }
        ~Scope() { End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace engine
