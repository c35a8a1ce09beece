#pragma once
// Awaitable tasks resumed on the main thread, with cancellation sources.
// A task starts at once and runs until its first suspension; a yield resumes
// it at the next pass of the frame loop (after the frame routines). A delay
// waits real time: the engine's unscaled clock, which is the wall clock in a
// window and the fixed step in headless runs, so it ignores the time scale.
#include "engine/routine/FramePool.h"

#include "engine/routine/Coroutine.h"
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class MainThreadScheduler {
public:
    void Post(std::coroutine_handle<> h) { _ready.push_back(h); }
    void PostAt(float realtime, std::coroutine_handle<> h) { _timed.push_back({realtime, h}); }
    // Resumes what was posted before this call and the delays that are due.
    void RunPending(float realtimeNow);
    // Abandons everything waiting (at engine shutdown).
    void Clear();
    std::size_t PendingCount() const { return _ready.size() + _timed.size(); }

private:
    struct Timed {
        float due;
        std::coroutine_handle<> handle;
    };
    std::vector<std::coroutine_handle<>> _ready;
    std::vector<std::coroutine_handle<>> _running;
    std::vector<Timed> _timed;
};

// co_await Yield{} inside a Task: resume at the next pass of the frame loop.
struct Yield {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// co_await Delay{seconds}: resume once that much real time has passed.
struct Delay {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

namespace detail {
struct TaskPromiseBase {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    int refs = 2; // the Task object and the running coroutine
    bool done = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }
};

template <typename Promise> struct TaskFinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
        auto& p = h.promise();
        p.done = true;
        auto next = p.continuation;
        if (--p.refs == 0)
            h.destroy();
        return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
};
} // namespace detail

template <typename T = void> class Task;

namespace detail {
// The promise's value slot: none for Task<void>.
template <typename T> struct TaskValue {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
};
template <> struct TaskValue<void> {
    void return_void() {}
};
} // namespace detail

template <typename T> class Task {
public:
    struct promise_type : detail::TaskPromiseBase, detail::TaskValue<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        detail::TaskFinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Drop();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Task() { Drop(); }

    bool IsCompleted() const { return !_h || _h.promise().done; }
    bool IsFaulted() const { return _h && _h.promise().done && _h.promise().error; }
    // The task's value, or its error rethrown.
    T Result() const {
        if (_h && _h.promise().error)
            std::rethrow_exception(_h.promise().error);
        if constexpr (!std::is_void_v<T>)
            return *_h.promise().value;
    }

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h) { _h.promise().continuation = h; }
    T await_resume() { return Result(); }

private:
    void Drop() {
        if (_h && --_h.promise().refs == 0)
            _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Cooperative cancellation, shared between a source and its tokens.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }

private:
    friend class CancellationTokenSource;
    struct State {
        bool cancelled = false;
    };
    explicit CancellationToken(std::shared_ptr<State> s) : _state(std::move(s)) {}
    std::shared_ptr<State> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationToken::State>()) {}
    void Cancel() {
        if (_state)
            _state->cancelled = true;
    }
    // Releases the source; tokens already handed out keep their state.
    void Dispose() { _state.reset(); }
    bool IsDisposed() const { return !_state; }
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    CancellationToken Token() const { return CancellationToken(_state); }

private:
    std::shared_ptr<CancellationToken::State> _state;
};

} // namespace engine
