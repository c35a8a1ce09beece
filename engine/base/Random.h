#pragma once
// The one global random generator. Integer ranges include the lower bound and
// exclude the upper; float ranges include both ends. Seedable, and the same
// seed gives the same sequence on every machine (no std distributions).
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [min, max); returns min when max <= min.
    static int Range(int min, int maxExclusive);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float Value();
    static uint64_t NextBits();
};

// A second stream for what only looks random (particle spread, sparkles), so
// that changing an effect never changes what the game deals under a seed.
// InitState seeds it too.
class EffectRandom {
public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
};

} // namespace engine
