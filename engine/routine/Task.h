#pragma once
// Awaitable tasks resumed on the main thread, with cancellation sources.
// A task starts at once and runs until its first suspension; a yield resumes
// it at the next pass of the frame loop (after the frame routines). A delay
// waits real time: the engine's unscaled clock, which is the wall clock in a
// window and the fixed step in headless runs, so it ignores the time scale.
//
// Lifetime: a task bound to a component with OwnedBy ends with it, as a frame
// routine does: once the component is destroyed or disabled, the task (and
// every task awaiting it) is abandoned before it would next resume; its
// locals are destroyed, it reads completed and faulted. An unbound task runs
// until it ends on its own. Tasks still waiting when the engine shuts down are
// abandoned the same way, so their locals are destroyed too.
#include "engine/routine/FramePool.h"
#include "engine/scene/Object.h"

#include "engine/routine/Coroutine.h"
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace detail {
struct TaskPromiseBase {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    std::coroutine_handle<> self;
    TaskPromiseBase* parent = nullptr; // the task awaiting this one
    Ref<Object> owner;                 // set by OwnedBy
    bool owned = false;
    int refs = 2; // the Task object and the running coroutine
    bool done = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }
};
void BindOwner(TaskPromiseBase& promise, const Component* owner);
void PostYield(std::coroutine_handle<> h, TaskPromiseBase* promise);
void PostDelay(float seconds, std::coroutine_handle<> h, TaskPromiseBase* promise);
} // namespace detail

class MainThreadScheduler {
public:
    struct Waiting {
        std::coroutine_handle<> handle;
        detail::TaskPromiseBase* promise;
    };
    void Post(Waiting w) { _ready.push_back(w); }
    void PostAt(double realtime, Waiting w) { _timed.push_back({realtime, w}); }
    // Resumes what was posted before this call and the delays that are due;
    // abandons the tasks whose owner is gone.
    void RunPending(double realtimeNow);
    // Abandons everything waiting (at engine shutdown).
    void Clear();
    std::size_t PendingCount() const { return _ready.size() + _timed.size(); }

private:
    struct Timed {
        double due;
        Waiting waiting;
    };
    void AbandonOrphans();
    std::vector<Waiting> _ready;
    std::vector<Waiting> _running;
    std::vector<Timed> _timed;
};

// co_await Yield{} inside a Task: resume at the next pass of the frame loop.
struct Yield {
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        static_assert(std::is_base_of_v<detail::TaskPromiseBase, P>, "Yield is awaited in a Task");
        detail::PostYield(h, &h.promise());
    }
    void await_resume() const noexcept {}
};

// co_await Delay{seconds}: resume once that much real time has passed.
struct Delay {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        static_assert(std::is_base_of_v<detail::TaskPromiseBase, P>, "Delay is awaited in a Task");
        detail::PostDelay(seconds, h, &h.promise());
    }
    void await_resume() const noexcept {}
};

namespace detail {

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
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            self = h;
            return Task(h);
        }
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

    // Binds the task (and what it awaits) to owner: see the top of this file.
    Task OwnedBy(const Component* owner) && {
        if (_h)
            detail::BindOwner(_h.promise(), owner);
        return std::move(*this);
    }
    Task& OwnedBy(const Component* owner) & {
        if (_h)
            detail::BindOwner(_h.promise(), owner);
        return *this;
    }

    bool await_ready() const noexcept { return IsCompleted(); }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) {
        _h.promise().continuation = h;
        if constexpr (std::is_base_of_v<detail::TaskPromiseBase, P>)
            _h.promise().parent = &h.promise();
    }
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
