#pragma once
// A multicast callback list, the C#-style event the game's hubs raise.
// Listeners may add or remove listeners while the event is being raised:
// a listener removed mid-raise is not called afterwards, one added mid-raise
// waits for the next raise. A listener that throws is logged and skipped; the
// others still run.
#include "engine/base/Log.h"

#include <deque>
#include <exception>
#include <functional>
#include <string>

namespace engine {

template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    Id Add(Listener listener) {
        _listeners.push_back({_nextId, std::move(listener), true});
        return _nextId++;
    }
    void Remove(Id id) {
        for (auto& l : _listeners)
            if (l.id == id)
                l.live = false;
        if (_raising == 0)
            Compact();
    }
    void Clear() {
        for (auto& l : _listeners)
            l.live = false;
        if (_raising == 0)
            Compact();
    }
    bool Empty() const {
        for (auto& l : _listeners)
            if (l.live)
                return false;
        return true;
    }
    void Invoke(Args... args) {
        ++_raising;
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_listeners[i].live)
                continue;
            // Called in place: the deque keeps entries put while listeners are added,
            // and removal only marks them until the raise is over.
            try {
                _listeners[i].fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("An event listener threw: ") + e.what() + "; skipped");
            } catch (...) {
                Log::Error("An event listener threw an unknown exception; skipped");
            }
        }
        if (--_raising == 0)
            Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool live;
    };
    void Compact() {
        std::erase_if(_listeners, [](const Entry& e) { return !e.live; });
    }
    std::deque<Entry> _listeners;
    Id _nextId = 1;
    int _raising = 0;
};

} // namespace engine
