#pragma once
// Frame routines: C++20 coroutines that a component starts and the engine
// resumes once per frame on the main thread.
//
// Frame semantics (pinned by tests):
// - StartRoutine runs the routine at once, in the caller's frame, up to its
//   first suspension. A routine is never resumed twice in one frame: one that
//   suspended in frame F is resumed at the earliest in frame F + 1.
// - co_await NextFrame{} resumes in the next frame's routine phase.
// - co_await a TimedWait of s seconds: from the next frame on, each frame adds
//   its game-time delta (unscaled for a real-time wait) to a 32-bit float sum;
//   the routine resumes in the first frame whose sum is >= s. So 0.1 s at 1/60 s
//   frames resumes on the sixth frame. A time scale of 0 halts the wait.
// - co_await WaitUntil{c} / WaitWhile{c}: c is tested at once (no suspension
//   if it already holds), then once per frame; resumes in that frame.
// - co_await a Routine: the nested routine starts at once, in the same frame;
//   when it ends, the parent resumes in that same frame. An empty Routine
//   counts as one frame.
// - A routine dies with its owner: stopping it, disabling the component or
//   its object, or destroying either abandons the whole chain of nested
//   routines (their locals are destroyed, nothing else runs). A routine may
//   stop itself, or disable or destroy its owner, from inside: the frames
//   are released once the running step has returned to the engine.
// - An exception escaping a routine is logged as an error and ends the whole
//   chain.
// The routine phase comes after the per-frame steps and before tweens.
#include "engine/routine/FramePool.h"

#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineRunner;

// Resume on the next frame.
struct NextFrame {};

// A reusable timed wait: the same object may be awaited by any number of
// routines at once; it holds only its length.
class TimedWait {
public:
    explicit TimedWait(float seconds, bool realtime = false) : _seconds(seconds), _realtime(realtime) {}
    float Seconds() const { return _seconds; }
    bool Realtime() const { return _realtime; }

private:
    float _seconds;
    bool _realtime;
};

struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Empty() const { return !_handle; }
    bool Done() const { return _handle && _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }
    Handle GetHandle() const { return _handle; }

private:
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// A weak handle to a started routine. Reads as not running once the
// routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    // Stops the routine and all it awaits; nothing if it is not running.
    void Stop();
    void Reset() { _runner = nullptr; }

private:
    friend class RoutineRunner;
    RoutineHandle(RoutineRunner* runner, int slot, uint32_t gen)
        : _runner(runner), _slot(slot), _generation(gen) {}
    RoutineRunner* _runner = nullptr;
    int _slot = -1;
    uint32_t _generation = 0;
};

enum class WaitKind : uint8_t { NextFrame, Seconds, RealSeconds, Until, While };

struct Routine::promise_type {
    RoutineRunner* runner = nullptr;
    int slot = -1;
    Handle parent; // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }

    // Awaitables a routine may hand the engine.
    struct WaitAwaiter {
        WaitKind kind;
        float seconds = 0;
        std::function<bool()> condition;
        explicit WaitAwaiter(WaitKind k, float s = 0, std::function<bool()> c = {})
            : kind(k), seconds(s), condition(std::move(c)) {}
        bool await_ready();
        void await_suspend(Handle h);
        void await_resume() noexcept {}
    };
    struct NestedAwaiter {
        Routine& child;
        bool await_ready() noexcept { return child.Empty() ? false : child.Done(); }
        std::coroutine_handle<> await_suspend(Handle h);
        void await_resume() noexcept {}
    };
    struct NestedOwningAwaiter {
        Routine child;
        bool await_ready() noexcept { return child.Empty() ? false : child.Done(); }
        std::coroutine_handle<> await_suspend(Handle h) { return NestedAwaiter{child}.await_suspend(h); }
        void await_resume() noexcept {}
    };

    WaitAwaiter await_transform(NextFrame) { return WaitAwaiter(WaitKind::NextFrame); }
    WaitAwaiter await_transform(std::nullptr_t) { return WaitAwaiter(WaitKind::NextFrame); }
    WaitAwaiter await_transform(const TimedWait& w) {
        return WaitAwaiter(w.Realtime() ? WaitKind::RealSeconds : WaitKind::Seconds, w.Seconds());
    }
    WaitAwaiter await_transform(WaitUntil w) {
        return WaitAwaiter(WaitKind::Until, 0, std::move(w.condition));
    }
    WaitAwaiter await_transform(WaitWhile w) {
        return WaitAwaiter(WaitKind::While, 0, std::move(w.condition));
    }
    NestedAwaiter await_transform(Routine& r) { return NestedAwaiter{r}; }
    NestedOwningAwaiter await_transform(Routine&& r) { return NestedOwningAwaiter{std::move(r)}; }
};

// Runs the routines of one engine. Slots are recycled, so steady-state
// starting and ending allocates nothing.
class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts routine on owner (which may be null for engine-owned routines).
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);
    bool IsRunning(const RoutineHandle& handle) const;

    void BeginFrame(uint64_t frame) { _frame = frame; }
    // Resumes every routine whose wait is over.
    void ResumeAll(float deltaTime, float unscaledDeltaTime);
    std::size_t LiveCount() const { return _live; }
    void StopEverything();

private:
    friend struct Routine::promise_type;
    struct Slot {
        Routine::Handle root;
        Routine::Handle leaf;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopped = false;
        bool faulted = false;
        WaitKind wait = WaitKind::NextFrame;
        float elapsed = 0;
        float seconds = 0;
        const std::function<bool()>* condition = nullptr;
        uint64_t suspendFrame = 0;
        int prevOwned = -1;
        int nextOwned = -1;
    };
    void Run(int index);
    void Release(int index);
    void Unlink(int index);
    Slot& At(int index) { return _slots[static_cast<std::size_t>(index)]; }

    std::deque<Slot> _slots; // deque: resuming may start routines, and references must stay valid
    std::vector<int> _free;
    // Live slots in start order. An entry carries the generation it was made
    // for: a slot stopped and reused before the next frame must not be listed
    // (and resumed) twice.
    struct Listed {
        int index;
        uint32_t generation;
    };
    std::vector<Listed> _order;
    std::vector<Listed> _orderScratch;
    std::size_t _live = 0;
    uint64_t _frame = 0;
};

} // namespace engine
