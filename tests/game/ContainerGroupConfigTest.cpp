/*
 * Pins down the luck-weighted choice of an element kind and the number of eggs in a fresh nest.
 * Fixed draw values go in first, so the expected kind can be worked out by hand at the edges of
 * the bands. The random version then runs under a headless engine and is judged by how often each
 * kind comes up. Results are compared by address, so the expected kind has to be the same object
 * that was passed in.
 */
#include "game/board/ContainerGroupConfig.h"

#include "engine/app/HeadlessRunner.h"
#include "game/board/ElementType.h"

#include <gtest/gtest.h>
#include <map>

using namespace Clutchbound::Gameplay;

namespace {

struct Kinds {
    ElementType weak{"Weak"}, normal{"Normal"}, strong{"Strong"};
};

ContainerGroupConfig Weights(float w, float n, float s) {
    ContainerGroupConfig config;
    config.WeakElementLuckWeight = w;
    config.NormalElementLuckWeight = n;
    config.StrongElementLuckWeight = s;
    return config;
}

TEST(PickElement, DrawsAgainstTheRunningSumsOfTheWeights) {
    Kinds k;
    struct Case {
        float w, n, s, value;
        const ElementType* expected;
    };
    // The draw is scaled by the sum of the weights. With 1, 1, 2 the total is 4: 0.25 gives 1, the
    // end of weak's share, which already belongs to normal, and 0.5 gives 2, where strong begins.
    const Case cases[] = {
        {1, 0, 0, 0.0f, &k.weak},
        {0, 0, 1, 0.0f, &k.strong},
        {0, 0, 1, 1.0f, &k.strong},
        // A draw of 1 lands on the total: the last kind with weight, never one weighted 0.
        {1, 0, 0, 1.0f, &k.weak},
        {0, 1, 0, 1.0f, &k.normal},
        {1, 1, 0, 1.0f, &k.normal},
        {1, 1, 2, 0.2499f, &k.weak},
        {1, 1, 2, 0.25f, &k.normal},    // v exactly W gives normal when N > 0
        {1, 0, 2, 1.0f / 3, &k.strong}, // ... and strong when N = 0
        {1, 1, 2, 0.4999f, &k.normal},
        {1, 1, 2, 0.5f, &k.strong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weights(c.w, c.n, c.s).PickElementAt(c.value, &k.weak, &k.normal, &k.strong), c.expected)
            << c.w << "," << c.n << "," << c.s << " at " << c.value;
}

TEST(PickElement, RandomDrawsFollowTheWeights) {
    engine::HeadlessRunner run(7);
    Kinds k;
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Weights(1, 0, 0).PickElement(&k.weak, &k.normal, &k.strong), &k.weak);
        EXPECT_EQ(Weights(0, 0, 1).PickElement(&k.weak, &k.normal, &k.strong), &k.strong);
    }
    std::map<const ElementType*, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        ++counts[Weights(1, 1, 2).PickElement(&k.weak, &k.normal, &k.strong)];
    // The tolerance is wide next to the noise: for a share of 0.25 over 20000 draws the standard
    // deviation is about 0.003.
    EXPECT_NEAR(counts[&k.weak] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(counts[&k.normal] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(counts[&k.strong] / double(draws), 0.5, 0.02);
}

// Each mark belongs to the larger count: 0.1999 is still one egg, 0.2 is two.
TEST(FreshNestEggCount, OneTwoOrThreeEggsAtTheTwentyAndNinetyPercentMarks) {
    EXPECT_EQ(FreshNestEggCount(0.0f), 1);
    EXPECT_EQ(FreshNestEggCount(0.1999f), 1);
    EXPECT_EQ(FreshNestEggCount(0.2f), 2);
    EXPECT_EQ(FreshNestEggCount(0.8999f), 2);
    EXPECT_EQ(FreshNestEggCount(0.9f), 3);
    EXPECT_EQ(FreshNestEggCount(1.0f), 3);
}

} // namespace
