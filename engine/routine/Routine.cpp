#include "engine/routine/Routine.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"

#include <exception>
#include <string>

namespace engine {

// --- promise -----------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (!p.parent || !p.runner)
        return std::noop_coroutine();
    auto& slot = p.runner->At(p.slot);
    if (slot.faulted || slot.stopped)
        return std::noop_coroutine();
    slot.leaf = p.parent;
    return p.parent; // the parent resumes in this same frame
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Frame routine ended by an error: " + what);
    if (runner && slot >= 0)
        runner->At(slot).faulted = true;
}

bool Routine::promise_type::WaitAwaiter::await_ready() {
    if (kind == WaitKind::Until)
        return condition();
    if (kind == WaitKind::While)
        return !condition();
    return false;
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) {
    auto& p = h.promise();
    auto& slot = p.runner->At(p.slot);
    slot.leaf = h;
    slot.wait = kind;
    slot.elapsed = 0;
    slot.seconds = seconds;
    slot.condition = (kind == WaitKind::Until || kind == WaitKind::While) ? &condition : nullptr;
    slot.suspendFrame = p.runner->_frame;
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle h) {
    auto& p = h.promise();
    if (child.Empty()) {
        // An empty routine counts as one frame.
        WaitAwaiter(WaitKind::NextFrame).await_suspend(h);
        return std::noop_coroutine();
    }
    auto c = child.GetHandle();
    auto& cp = c.promise();
    cp.runner = p.runner;
    cp.slot = p.slot;
    cp.parent = h;
    p.runner->At(p.slot).leaf = c;
    return c; // the nested routine starts at once
}

// --- handle ------------------------------------------------------------------

bool RoutineHandle::IsRunning() const {
    return _runner && _runner->IsRunning(*this);
}

void RoutineHandle::Stop() {
    if (_runner)
        _runner->Stop(*this);
}

// --- runner ------------------------------------------------------------------

RoutineRunner::~RoutineRunner() {
    StopEverything();
}

void RoutineRunner::StopEverything() {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].live && !_slots[i].running)
            Release(static_cast<int>(i));
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    if (routine.Empty())
        return {};
    int index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<int>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = At(index);
    s.root = s.leaf = routine.Release();
    s.owner = owner;
    s.live = true;
    s.running = s.stopped = s.faulted = false;
    s.wait = WaitKind::NextFrame;
    s.condition = nullptr;
    s.suspendFrame = _frame;
    auto& p = s.root.promise();
    p.runner = this;
    p.slot = index;
    p.parent = {};
    if (owner) {
        s.prevOwned = -1;
        s.nextOwned = owner->_firstRoutine;
        if (s.nextOwned >= 0)
            At(s.nextOwned).prevOwned = index;
        owner->_firstRoutine = index;
    }
    _order.push_back({index, s.generation});
    ++_live;
    RoutineHandle handle(this, index, s.generation);
    Run(index);
    return handle;
}

void RoutineRunner::Run(int index) {
    Slot* s = &At(index);
    s->running = true;
    s->leaf.resume();
    s = &At(index); // deque references are stable, but be explicit
    s->running = false;
    if (s->stopped || s->faulted || s->root.done())
        Release(index);
}

bool RoutineRunner::IsRunning(const RoutineHandle& h) const {
    if (h._slot < 0 || static_cast<std::size_t>(h._slot) >= _slots.size())
        return false;
    const Slot& s = _slots[static_cast<std::size_t>(h._slot)];
    return s.live && !s.stopped && s.generation == h._generation;
}

void RoutineRunner::Stop(const RoutineHandle& h) {
    if (!IsRunning(h))
        return;
    Slot& s = At(h._slot);
    if (s.running)
        s.stopped = true; // released once the running step returns
    else
        Release(h._slot);
}

void RoutineRunner::StopAll(Component* owner) {
    int index = owner->_firstRoutine;
    while (index >= 0) {
        int next = At(index).nextOwned;
        Slot& s = At(index);
        if (s.running)
            s.stopped = true;
        else
            Release(index);
        index = next;
    }
}

void RoutineRunner::Unlink(int index) {
    Slot& s = At(index);
    if (!s.owner)
        return;
    if (s.prevOwned >= 0)
        At(s.prevOwned).nextOwned = s.nextOwned;
    else
        s.owner->_firstRoutine = s.nextOwned;
    if (s.nextOwned >= 0)
        At(s.nextOwned).prevOwned = s.prevOwned;
    s.owner = nullptr;
    s.prevOwned = s.nextOwned = -1;
}

void RoutineRunner::Release(int index) {
    Slot& s = At(index);
    if (!s.live)
        return;
    Unlink(index);
    s.live = false;
    s.stopped = false;
    s.condition = nullptr;
    if (++s.generation == 0)
        s.generation = 1;
    auto root = std::exchange(s.root, {});
    s.leaf = {};
    --_live;
    _free.push_back(index);
    // Destroying the root destroys the nested routines it holds as locals.
    root.destroy();
}

void RoutineRunner::ResumeAll(float deltaTime, float unscaledDeltaTime) {
    // Walk a snapshot: routines started during the walk wait for the next frame.
    _orderScratch.clear();
    for (const Listed& listed : _order)
        if (At(listed.index).live && At(listed.index).generation == listed.generation)
            _orderScratch.push_back(listed);
    _order.swap(_orderScratch);
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        int index = _order[i].index;
        Slot& s = At(index);
        if (!s.live || s.generation != _order[i].generation || s.stopped || s.running ||
            s.suspendFrame >= _frame)
            continue;
        bool ready = false;
        try {
            switch (s.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                s.elapsed += deltaTime;
                ready = s.elapsed >= s.seconds;
                break;
            case WaitKind::RealSeconds:
                s.elapsed += unscaledDeltaTime;
                ready = s.elapsed >= s.seconds;
                break;
            case WaitKind::Until:
                ready = (*s.condition)();
                break;
            case WaitKind::While:
                ready = !(*s.condition)();
                break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame routine ended by an error: ") + e.what());
            Release(index);
            continue;
        }
        if (ready && s.live && !s.stopped)
            Run(index);
    }
}

} // namespace engine
