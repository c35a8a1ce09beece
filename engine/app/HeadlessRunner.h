#pragma once
// Drives an engine frame by frame at a fixed delta with a fixed seed, so
// that a run is the same every time. Tests and simulations use it.
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"

#include <cstdint>
#include <functional>

namespace engine {

class HeadlessRunner {
public:
    static constexpr float kDefaultDelta = 1.0f / 60.0f;

    explicit HeadlessRunner(uint64_t seed = 1, float delta = kDefaultDelta) : _delta(delta) {
        Random::InitState(seed);
    }

    Engine& GetEngine() { return _engine; }
    float Delta() const { return _delta; }

    void Step() { _engine.Step(_delta); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Steps until the game time has advanced by at least seconds.
    void Seconds(float seconds) {
        double start = _engine.GetClock().gameTime;
        while (_engine.GetClock().gameTime - start < seconds)
            Step();
    }
    // Steps until condition holds, at most maxFrames; returns whether it held.
    bool Until(const std::function<bool()>& condition, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

private:
    float _delta;
    Engine _engine;
};

} // namespace engine
