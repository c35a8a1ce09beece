#include "engine/routine/Task.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

#include <stdexcept>

namespace engine {

namespace detail {

void BindOwner(TaskPromiseBase& promise, const Component* owner) {
    promise.owner = Ref<Object>(const_cast<Component*>(owner));
    promise.owned = owner != nullptr;
}

void PostYield(std::coroutine_handle<> h, TaskPromiseBase* promise) {
    Engine::Current().Scheduler().Post({h, promise});
}

void PostDelay(float seconds, std::coroutine_handle<> h, TaskPromiseBase* promise) {
    auto& engine = Engine::Current();
    engine.Scheduler().PostAt(engine.GetClock().realtime + seconds, {h, promise});
}

} // namespace detail

namespace {

// True when a task of the chain from leaf up is bound to an owner that was
// destroyed or is no longer active and enabled.
bool OwnerGone(const detail::TaskPromiseBase* leaf) {
    for (auto* p = leaf; p; p = p->parent) {
        if (!p->owned)
            continue;
        auto* owner = static_cast<Component*>(p->owner.Get());
        if (!owner || !owner->IsActiveAndEnabled())
            return true;
    }
    return false;
}

// Ends the chain of tasks from leaf up without resuming it. Each task gives
// up its running reference; the outermost one that nothing else holds is
// destroyed, and destroying it drops the Task objects it holds of the tasks
// it awaits, which destroys them in turn. A task still held (a Task object
// the game keeps) stays until that object goes, completed and faulted.
void Abandon(detail::TaskPromiseBase* leaf) {
    detail::TaskPromiseBase* root = leaf;
    for (auto* p = leaf; p; p = p->parent) {
        p->done = true;
        if (!p->error)
            p->error =
                std::make_exception_ptr(std::runtime_error("task abandoned: its owner or engine is gone"));
        p->continuation = {};
        --p->refs;
        root = p;
    }
    if (root->refs == 0)
        root->self.destroy();
}

} // namespace

void MainThreadScheduler::RunPending(double realtimeNow) {
    // Only what was posted before this pass runs; new posts wait for the next.
    _running.swap(_ready);
    for (std::size_t i = 0; i < _timed.size();) {
        if (_timed[i].due <= realtimeNow) {
            _running.push_back(_timed[i].waiting);
            _timed.erase(_timed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Resuming and abandoning run game code that may post more: walk a copy.
    std::vector<Waiting> running;
    running.swap(_running);
    for (Waiting& w : running) {
        if (OwnerGone(w.promise))
            Abandon(w.promise);
        else
            w.handle.resume();
    }
    running.clear();
    if (_running.empty())
        _running.swap(running); // keep the capacity
    AbandonOrphans();
}

void MainThreadScheduler::AbandonOrphans() {
    std::vector<Waiting> orphans;
    std::erase_if(_ready, [&](const Waiting& w) {
        bool gone = OwnerGone(w.promise);
        if (gone)
            orphans.push_back(w);
        return gone;
    });
    std::erase_if(_timed, [&](const Timed& t) {
        bool gone = OwnerGone(t.waiting.promise);
        if (gone)
            orphans.push_back(t.waiting);
        return gone;
    });
    for (const Waiting& w : orphans)
        Abandon(w.promise);
}

void MainThreadScheduler::Clear() {
    // Abandoning may run destructors that start more tasks: a few rounds, then
    // whatever is still posted is let go.
    for (int round = 0; round < 8 && (!_ready.empty() || !_timed.empty()); ++round) {
        std::vector<Waiting> all;
        all.swap(_ready);
        for (const Timed& t : _timed)
            all.push_back(t.waiting);
        _timed.clear();
        for (const Waiting& w : all)
            Abandon(w.promise);
    }
    _ready.clear();
    _timed.clear();
}

} // namespace engine
