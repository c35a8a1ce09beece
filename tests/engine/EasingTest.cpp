/*
 * Checks the easing curves by their general properties and by values worked out by hand. Evaluate
 * maps a time, clamped to 0..1, to a progress value; some curves leave that range on the way. The
 * In, Out and InOut forms are tested against each other through their enum positions, and the
 * Flash family is tested by counting how often the curve turns.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

const std::vector<Ease> kInForms = {Ease::InSine,    Ease::InQuad,  Ease::InCubic, Ease::InQuart,
                                    Ease::InQuint,   Ease::InExpo,  Ease::InCirc,  Ease::InBack,
                                    Ease::InElastic, Ease::InBounce};

// Relies on the enum listing each family as In, Out, InOut in a row, so 1 gives the Out form and 2
// the InOut form. Inserting a value between them would break the symmetry test.
Ease Offset(Ease in, int by) {
    return static_cast<Ease>(static_cast<int>(in) + by);
}

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number, so the values from Linear to InOutFlash must have no gaps.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << e;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << e; // clamped
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << e;
    }
}

TEST(Easing, OutMirrorsInAndInOutIsPointSymmetric) {
    for (Ease in : kInForms) {
        Ease out = Offset(in, 1), inOut = Offset(in, 2);
        for (float t = 0.05f; t < 1; t += 0.05f) {
            // Out is In turned by half a circle. For the quadratic pair at t = 0.25, both sides
            // give 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f)
                << static_cast<int>(in) << " t=" << t;
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1 - t), 1, 1e-5f) << static_cast<int>(in);
        }
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(Easing, ReferenceValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked from the formulas: OutCubic is 1 - 0.5^3 = 0.875, InOutQuint is 16 * 0.25^5 =
    // 0.015625 and OutExpo is 1 - 2^-5 = 0.96875. OutBounce first touches 1 at t = 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " t=" << c.t;
}

TEST(Easing, BackOvershootsByItsParameterAndElasticRingsPastTheEnd) {
    float peak = 0, low = 0, ring = 0;
    // The curve is flat around its extremes, so steps of 0.001 miss the true peak by far less than
    // the tolerance.
    for (float t = 0; t <= 1; t += 0.001f) {
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
        low = std::min(low, Evaluate(Ease::InBack, t));
        ring = std::max(ring, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_NEAR(peak, 1.0998f, 1e-3f); // the classic 10 % overshoot of s = 1.70158
    // InBack mirrors OutBack, so it dips below 0 by as much as the other rises above 1.
    EXPECT_NEAR(low, -0.0998f, 1e-3f);
    EXPECT_GT(ring, 1.2f);
    // No overshoot at s = 0: InBack becomes a plain cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0, 0), 0.125f, 1e-6f);
}

// Direction changes of the curve sampled densely: a curve of N swings turns N - 1 times.
int Turns(Ease ease, float swings, float period) {
    int turns = 0, last = 0;
    float previous = Evaluate(ease, 0, swings, period);
    // Dividing a counter avoids the rounding error that repeated addition would build up over 2000
    // steps.
    for (int i = 1; i <= 2000; ++i) {
        float v = Evaluate(ease, i / 2000.0f, swings, period);
        int dir = v > previous ? 1 : (v < previous ? -1 : 0);
        if (dir != 0 && last != 0 && dir != last)
            ++turns;
        // Flat steps keep the last real direction, so up, flat, down still counts as one turn.
        if (dir != 0)
            last = dir;
        previous = v;
    }
    return turns;
}

TEST(Easing, FlashSwingsTheGivenNumberOfTimesAndEndsByParity) {
    struct Case {
        Ease ease;
        float swings, period;
        float t, expected;
    };
    // With two swings, t = 0.25 is halfway through the first. Flash gives 0.5 there, InFlash 0.5 *
    // 0.5 = 0.25 and OutFlash 1 - 0.25 = 0.75, so the easing applies within a swing and not over
    // the whole time.
    const Case cases[] = {
        {Ease::Flash, 1, 0, 0.5f, 0.5f}, // one swing is a plain move
        {Ease::Flash, 1, 0, 1, 1},
        {Ease::Flash, 2, 0, 0.5f, 1}, // there ...
        {Ease::Flash, 2, 0, 0.25f, 0.5f},
        {Ease::Flash, 2, 0, 1, 0}, // ... and back to the start
        {Ease::Flash, 3, 0, 1 / 3.0f, 1},
        {Ease::Flash, 3, 0, 2 / 3.0f, 0},
        {Ease::Flash, 3, 0, 1, 1},
        {Ease::Flash, 4, 0, 1, 0},
        {Ease::Flash, 2.4f, 0, 1, 0},      // rounded to two swings
        {Ease::Flash, 0, 0, 1, 1},         // at least one
        {Ease::Flash, 1, -1, 0.5f, 0.75f}, // weakened: an ease out
        {Ease::Flash, 1, 1, 0.5f, 0.25f},  // strengthened: an ease in
        {Ease::Flash, 2, -1, 0.5f, 0.5f},  // the far point of the swing halves
        {Ease::Flash, 2, 1, 0.5f, 1.5f},   // or grows half as wide again
        {Ease::Flash, 3, -1, 2 / 3.0f, 2 / 3.0f},
        {Ease::Flash, 2, 5, 0.5f, 1.5f}, // period clamped to 1
        {Ease::InFlash, 2, 0, 0.25f, 0.25f},
        {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
        {Ease::InOutFlash, 2, 0, 0.125f, 0.125f},
        {Ease::InOutFlash, 2, 0, 0.75f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t, c.swings, c.period), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " N=" << c.swings << " P=" << c.period << " t=" << c.t;

    for (Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash})
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(Turns(ease, static_cast<float>(n), 0), n - 1) << static_cast<int>(ease) << " N=" << n;
            // A period changes how far the swings reach, but must not add or remove turns.
            EXPECT_EQ(Turns(ease, static_cast<float>(n), -0.5f), n - 1);
            // An odd count ends at the target and an even one back at the start, exactly and even
            // with a period set.
            EXPECT_EQ(Evaluate(ease, 1, static_cast<float>(n), 0.5f), static_cast<float>(n % 2));
        }
}

} // namespace
