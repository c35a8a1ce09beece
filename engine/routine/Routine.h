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
//   if it already holds), then once per frame; resumes in that frame. The
//   wait keeps c itself (no std::function), so testing it allocates nothing.
//   c may stop its own routine or disable or destroy its owner: the routine
//   ends once c has returned.
// - co_await a Routine: the nested routine starts at once, in the same frame;
//   when it ends, the parent resumes in that same frame. An empty Routine
//   counts as one frame. Handing over to a nested routine and back is a loop
//   in the runner, not a call, so nesting depth does not grow the stack
//   (tested to 30,000 levels in the Debug sanitizer build).
// - A routine dies with its owner: stopping it, disabling the component or
//   its object, or destroying either abandons the whole chain of nested
//   routines (their locals are destroyed, nothing else runs). A routine may
//   stop itself, or disable or destroy its owner, from inside: the frames
//   are released once the running step has returned to the engine.
// - An exception escaping a routine or one of its conditions (std::exception or
//   anything else) is logged as an error naming the owner, and ends the whole
//   chain.
// - A RoutineHandle is a value (runner serial, slot, generation): it reads as
//   not running once its engine is gone.
// The routine phase comes after the per-frame steps and before tweens.
#include "engine/routine/AwaitSafe.h"
#include "engine/routine/FramePool.h"

#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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

// Conditions written in place: see AwaitSafe.h for what they may capture.
template <typename F> struct WaitUntil {
    static_assert(kSafeInCoAwait<F>, CLUTCHBOUND_AWAIT_CAPTURE_MESSAGE);
    F condition;
};
template <typename F> WaitUntil(F&&) -> WaitUntil<F>;

template <typename F> struct WaitWhile {
    static_assert(kSafeInCoAwait<F>, CLUTCHBOUND_AWAIT_CAPTURE_MESSAGE);
    F condition;
};
template <typename F> WaitWhile(F&&) -> WaitWhile<F>;

// A condition seen through a type-erased pointer: the callable stays where it
// is (in the co_await operand, which lives until the routine resumes).
struct ConditionRef {
    void* callable = nullptr;
    bool (*test)(void*) = nullptr;
    bool operator()() const { return test(callable); }
    template <typename F> static ConditionRef To(F& f) {
        using Callable = std::remove_reference_t<F>;
        return {const_cast<void*>(static_cast<const void*>(std::addressof(f))),
                [](void* c) -> bool { return static_cast<bool>((*static_cast<Callable*>(c))()); }};
    }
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
    void Reset() { _runner = 0; }

private:
    friend class RoutineRunner;
    RoutineHandle(uint64_t runner, int slot, uint32_t gen) : _runner(runner), _slot(slot), _generation(gen) {}
    uint64_t _runner = 0; // the runner's serial: never reused, so a handle outliving its engine is inert
    int _slot = -1;
    uint32_t _generation = 0;
};

enum class WaitKind : uint8_t { NextFrame, Seconds, RealSeconds, Until, While };

struct Routine::promise_type {
    RoutineRunner* runner = nullptr;
    int slot = -1;
    Handle parent;             // the routine awaiting this one, if nested
    Routine* holder = nullptr; // the parent's Routine object that owns this frame, if nested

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

    // Awaitables a routine may hand the engine. All are trivially
    // destructible (see WaitUntil).
    struct WaitAwaiter {
        WaitKind kind;
        float seconds = 0;
        ConditionRef condition;
        explicit WaitAwaiter(WaitKind k, float s = 0, ConditionRef c = {})
            : kind(k), seconds(s), condition(c) {}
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
    template <typename F> WaitAwaiter await_transform(WaitUntil<F>&& w) {
        return WaitAwaiter(WaitKind::Until, 0, ConditionRef::To(w.condition));
    }
    template <typename F> WaitAwaiter await_transform(WaitUntil<F>& w) {
        return WaitAwaiter(WaitKind::Until, 0, ConditionRef::To(w.condition));
    }
    template <typename F> WaitAwaiter await_transform(WaitWhile<F>&& w) {
        return WaitAwaiter(WaitKind::While, 0, ConditionRef::To(w.condition));
    }
    template <typename F> WaitAwaiter await_transform(WaitWhile<F>& w) {
        return WaitAwaiter(WaitKind::While, 0, ConditionRef::To(w.condition));
    }
    NestedAwaiter await_transform(Routine& r) { return NestedAwaiter{r}; }
    NestedOwningAwaiter await_transform(Routine&& r) { return NestedOwningAwaiter{std::move(r)}; }
};

// Runs the routines of one engine. Slots are recycled, so steady-state
// starting and ending allocates nothing.
class RoutineRunner {
public:
    RoutineRunner();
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
    // Routine steps on the stack right now (the engine defers deleting
    // objects while one is).
    int RunningDepth() const { return _depth; }
    // The runner a handle was made by, if it still exists.
    static RoutineRunner* Find(uint64_t serial);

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
        bool handOver = false; // the leaf changed inside the step: resume the new leaf now
        WaitKind wait = WaitKind::NextFrame;
        float elapsed = 0;
        float seconds = 0;
        ConditionRef condition;
        uint64_t suspendFrame = 0;
        int prevOwned = -1;
        int nextOwned = -1;
    };
    void Run(int index);
    bool TestCondition(int index);
    void Release(int index);
    void LogError(int index, const std::string& what);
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
    uint64_t _serial;
    int _depth = 0;
};

} // namespace engine
