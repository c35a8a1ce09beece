#pragma once
// Integer math and random helpers of the foundation library.

namespace Brindlecap::BCHelpers::Methods {

class Math {
public:
    // Euclid with truncated remainders: no absolute value is taken, so negative
    // inputs can give a negative result; GCD(a, 0) is a.
    static int GCD(int a, int b);
    // Uniform in [0, 1], both ends included.
    static float RandomPercentage();
    // A "no" shake: at t from 0 to 1, three side-to-side swings that die
    // away, from 0 back to 0, within [-1, 1].
    static float Shake(float t);

    // Counts from a save record and products with authored factors can reach
    // past an int; these stop at its ends instead of wrapping (or, for a
    // float, converting to a value C++ leaves undefined). NaN gives 0.
    static int SaturatedInt(double value);
    static int SaturatedAdd(int a, int b);
    static int SaturatedSubtract(int a, int b);
};

} // namespace Brindlecap::BCHelpers::Methods
