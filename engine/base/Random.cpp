/*
 * Draws numbers from two separate xoshiro streams, one behind Random and one behind EffectRandom,
 * through shared helpers that take the generator to advance. The order and number of calls on a
 * stream decide its later results. InitState restarts both from one seed; until then they run from
 * a fixed default, so unseeded runs repeat too.
 */
#include "engine/base/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64.
struct Generator {
    uint64_t s[4];
    // Spreads one seed over four words, so seed 0 also gives a mixed state; xoshiro cannot leave a
    // state that is zero throughout.
    void Seed(uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        // The result and t need s[1] as it was before the steps below change it.
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator MakeGenerator(uint64_t seed) {
    Generator g{};
    g.Seed(seed);
    return g;
}
constexpr uint64_t kEffectStream = 0xEFFEC75EEDull;
Generator& Gen() {
    static Generator g = MakeGenerator(0x5EEDu);
    return g;
}
Generator& EffectGen() {
    static Generator g = MakeGenerator(0x5EEDu ^ kEffectStream);
    return g;
}

int RangeOf(Generator& g, int min, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not advance.
    if (maxExclusive <= min)
        return min;
    // Widened first, since max - min can overflow an int. The top 64 bits of draw times span lie
    // in [0, span): for Range(1, 7), a draw of 2^63 gives 3, so the result is 4.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift; the bias is below 2^-32 for any int span.
    unsigned __int128 m = static_cast<unsigned __int128>(g.Next()) * span;
    return static_cast<int>(min + static_cast<int64_t>(m >> 64));
}
float ValueOf(Generator& g) {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 are reachable.
    uint32_t bits = static_cast<uint32_t>(g.Next() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}
float RangeOf(Generator& g, float min, float max) {
    float v = min + (max - min) * ValueOf(g);
    // Rounding can carry the sum just past max; a reversed range is not clamped.
    if (v > max && max >= min)
        v = max;
    return v;
}
} // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
    EffectGen().Seed(seed ^ kEffectStream);
}

uint64_t Random::NextBits() {
    return Gen().Next();
}
int Random::Range(int min, int maxExclusive) {
    return RangeOf(Gen(), min, maxExclusive);
}
float Random::Value() {
    return ValueOf(Gen());
}
float Random::Range(float min, float max) {
    return RangeOf(Gen(), min, max);
}

int EffectRandom::Range(int min, int maxExclusive) {
    return RangeOf(EffectGen(), min, maxExclusive);
}
float EffectRandom::Value() {
    return ValueOf(EffectGen());
}
float EffectRandom::Range(float min, float max) {
    return RangeOf(EffectGen(), min, max);
}

} // namespace engine
