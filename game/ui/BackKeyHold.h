#pragma once
// A panel's hold on the back key (Escape on a keyboard, a phone's back
// button) while it is open: the newest hold is offered the key first, and
// its handler answers whether it took the key.
#include <functional>

namespace engine {
class EventSystem;
}

namespace Clutchbound::Gameplay {

class BackKeyHold {
public:
    BackKeyHold() = default;
    ~BackKeyHold() { Release(); }
    BackKeyHold(const BackKeyHold&) = delete;
    BackKeyHold& operator=(const BackKeyHold&) = delete;

    // Holds the key with handler, as the newest hold (an earlier hold of
    // this one is given up first). Nothing without an event system.
    void Take(std::function<bool()> handler);
    void Release();
    bool IsHeld() const { return _events != nullptr; }

private:
    engine::EventSystem* _events = nullptr;
    int _id = 0;
};

} // namespace Clutchbound::Gameplay
