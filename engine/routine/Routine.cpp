#include "engine/routine/Routine.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"

#include <exception>
#include <string>

namespace engine {

// --- promise -----------------------------------------------------------------

// Hand-overs between a routine and its nested ones only move the slot's leaf
// and return to the runner, which resumes the new leaf in a loop: at -O0 a
// symmetric transfer is a real call, and deep nests would grow the stack.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (!p.parent || !p.runner)
        return std::noop_coroutine();
    auto& slot = p.runner->At(p.slot);
    if (slot.faulted || slot.stopped)
        return std::noop_coroutine();
    slot.leaf = p.parent;
    slot.handOver = true; // the parent resumes in this same frame
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (runner && slot >= 0) {
        runner->LogError(slot, what);
        runner->At(slot).faulted = true;
    } else {
        Log::Error("Frame routine ended by an error: " + what);
    }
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
    slot.condition = (kind == WaitKind::Until || kind == WaitKind::While) ? condition : ConditionRef{};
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
    cp.holder = &child;
    auto& slot = p.runner->At(p.slot);
    slot.leaf = c;
    slot.handOver = true; // the nested routine starts at once
    return std::noop_coroutine();
}

// --- handle ------------------------------------------------------------------

namespace {
// Runners by serial, so that a handle never holds a pointer that can dangle.
// Per thread, as the frame pool is: an engine and its handles live on one thread.
struct Runners {
    std::vector<std::pair<uint64_t, RoutineRunner*>> live;
    uint64_t next = 1;
};
Runners& LiveRunners() {
    thread_local Runners runners;
    return runners;
}
} // namespace

RoutineRunner* RoutineRunner::Find(uint64_t serial) {
    if (serial == 0)
        return nullptr;
    for (auto& [s, runner] : LiveRunners().live)
        if (s == serial)
            return runner;
    return nullptr;
}

bool RoutineHandle::IsRunning() const {
    RoutineRunner* runner = RoutineRunner::Find(_runner);
    return runner && runner->IsRunning(*this);
}

void RoutineHandle::Stop() {
    if (RoutineRunner* runner = RoutineRunner::Find(_runner))
        runner->Stop(*this);
}

// --- runner ------------------------------------------------------------------

RoutineRunner::RoutineRunner() : _serial(LiveRunners().next++) {
    LiveRunners().live.push_back({_serial, this});
}

RoutineRunner::~RoutineRunner() {
    StopEverything();
    std::erase_if(LiveRunners().live, [this](auto& entry) { return entry.second == this; });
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
    s.running = s.stopped = s.faulted = s.handOver = false;
    s.wait = WaitKind::NextFrame;
    s.condition = {};
    s.suspendFrame = _frame;
    auto& p = s.root.promise();
    p.runner = this;
    p.slot = index;
    p.parent = {};
    p.holder = nullptr;
    if (owner) {
        s.prevOwned = -1;
        s.nextOwned = owner->_firstRoutine;
        if (s.nextOwned >= 0)
            At(s.nextOwned).prevOwned = index;
        owner->_firstRoutine = index;
    }
    _order.push_back({index, s.generation});
    ++_live;
    RoutineHandle handle(_serial, index, s.generation);
    Run(index);
    return handle;
}

void RoutineRunner::Run(int index) {
    ++_depth;
    Slot& s = At(index); // deque: stable while routines start others
    s.running = true;
    do {
        s.handOver = false;
        s.leaf.resume();
    } while (s.handOver && !s.stopped && !s.faulted);
    s.running = false;
    if (s.stopped || s.faulted || s.root.done())
        Release(index);
    --_depth;
}

bool RoutineRunner::IsRunning(const RoutineHandle& h) const {
    if (h._runner != _serial || h._slot < 0 || static_cast<std::size_t>(h._slot) >= _slots.size())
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
    // Releasing runs the routines' local destructors, which may stop others
    // of this owner: after each release, walk the list again from its head.
    bool released = true;
    while (released) {
        released = false;
        for (int index = owner->_firstRoutine; index >= 0; index = At(index).nextOwned) {
            Slot& s = At(index);
            if (s.stopped)
                continue; // running: released when its step returns
            if (s.running) {
                s.stopped = true;
                continue;
            }
            Release(index);
            released = true;
            break;
        }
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
    s.handOver = false;
    s.condition = {};
    if (++s.generation == 0)
        s.generation = 1;
    auto root = std::exchange(s.root, {});
    auto leaf = std::exchange(s.leaf, {});
    --_live;
    _free.push_back(index);
    // Innermost first, as locals go out of scope, and in a loop rather than
    // through each parent's destructor, so that deep nests do not recurse:
    // each nested frame is taken from the Routine object that owns it before
    // it is destroyed, so its parent does not destroy it again.
    while (leaf && leaf != root) {
        auto& p = leaf.promise();
        auto parent = p.parent;
        if (p.holder)
            p.holder->Release();
        leaf.destroy();
        leaf = parent;
    }
    root.destroy();
}

void RoutineRunner::LogError(int index, const std::string& what) {
    std::string line = "Frame routine ended by an error: " + what;
    if (Component* owner = At(index).owner)
        line += " (" + owner->Describe() + ")";
    Log::Error(line);
}

bool RoutineRunner::TestCondition(int index) {
    Slot& s = At(index);
    // The condition is game code: while it runs the slot is busy, so that a
    // stop or a destroy from inside it only marks the slot.
    bool ready = false;
    ++_depth;
    s.running = true;
    try {
        ready = s.condition() == (s.wait == WaitKind::Until);
    } catch (const std::exception& e) {
        LogError(index, e.what());
        s.faulted = true;
    } catch (...) {
        LogError(index, "unknown exception");
        s.faulted = true;
    }
    s.running = false;
    if (s.stopped || s.faulted) {
        Release(index);
        ready = false;
    }
    --_depth;
    return ready;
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
        case WaitKind::While:
            ready = TestCondition(index);
            break;
        }
        if (ready && s.live && !s.stopped)
            Run(index);
    }
}

} // namespace engine
