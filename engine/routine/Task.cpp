#include "engine/routine/Task.h"

#include "engine/scene/Engine.h"

namespace engine {

void MainThreadScheduler::RunPending(float realtimeNow) {
    // Only what was posted before this pass runs; new posts wait for the next.
    _running.swap(_ready);
    for (std::size_t i = 0; i < _timed.size();) {
        if (_timed[i].due <= realtimeNow) {
            _running.push_back(_timed[i].handle);
            _timed.erase(_timed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto h : _running)
        h.resume();
    _running.clear();
}

void MainThreadScheduler::Clear() {
    _ready.clear();
    _timed.clear();
}

void Yield::await_suspend(std::coroutine_handle<> h) const {
    Engine::Current().Scheduler().Post(h);
}

void Delay::await_suspend(std::coroutine_handle<> h) const {
    auto& clock = Engine::Current().GetClock();
    Engine::Current().Scheduler().PostAt(clock.realtime + seconds, h);
}

} // namespace engine
