#pragma once
// Random extra fingers for soak runs: presses, drags and releases at random
// places and times on pointers the bot does not use, so the board sees input
// it never planned for (mid-drag, mid-sort, mid-panel).
#include "engine/base/Vector.h"

#include <cstdint>
#include <random>

namespace engine {
class EventSystem;
}

namespace Clutchbound::Gameplay {

class PointerChaos {
public:
    PointerChaos(engine::EventSystem& events, uint64_t seed, engine::Vector2 screen);
    ~PointerChaos();
    PointerChaos(const PointerChaos&) = delete;
    PointerChaos& operator=(const PointerChaos&) = delete;

    // Call once before each frame.
    void Tick();
    int Gestures() const { return _gestures; }

private:
    struct Finger {
        int id;
        bool down = false;
        int framesLeft = 0; // until the release
    };
    engine::Vector2 RandomPoint();

    engine::EventSystem& _events;
    std::mt19937_64 _random; // its own stream: the game's random numbers stay as the seed made them
    engine::Vector2 _screen;
    Finger _fingers[2] = {{1}, {2}};
    int _gestures = 0;
};

} // namespace Clutchbound::Gameplay
