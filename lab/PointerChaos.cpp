#include "lab/PointerChaos.h"

#include "engine/input/EventSystem.h"

namespace Clutchbound::Gameplay {

PointerChaos::PointerChaos(engine::EventSystem& events, uint64_t seed, engine::Vector2 screen)
    : _events(events), _random(seed ^ 0x9e3779b97f4a7c15ull), _screen(screen) {}

PointerChaos::~PointerChaos() {
    // Lift every finger, so the dispatcher ends its gestures cleanly.
    for (Finger& f : _fingers)
        if (f.down)
            _events.PointerUp(f.id, RandomPoint());
}

engine::Vector2 PointerChaos::RandomPoint() {
    std::uniform_real_distribution<float> x(0, _screen.x), y(0, _screen.y);
    return {x(_random), y(_random)};
}

void PointerChaos::Tick() {
    std::uniform_int_distribution<int> percent(0, 99);
    for (Finger& f : _fingers) {
        if (!f.down) {
            if (percent(_random) < 4) { // a new touch every ~25 frames per finger
                f.down = true;
                f.framesLeft = std::uniform_int_distribution<int>(0, 90)(_random);
                _events.PointerDown(f.id, RandomPoint());
                ++_gestures;
            }
            continue;
        }
        if (f.framesLeft-- <= 0) {
            _events.PointerUp(f.id, RandomPoint());
            f.down = false;
        } else if (percent(_random) < 60) {
            // Jumps as well as drags: the dispatcher must cope with both.
            _events.PointerMove(f.id, RandomPoint());
        }
    }
}

} // namespace Clutchbound::Gameplay
