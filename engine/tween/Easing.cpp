/*
 * Turns linear tween progress into eased progress. Evaluate settles the exact end values before
 * any curve is computed, sends the Flash eases to EvaluateFlash and splits the others into a curve
 * family and a form. Shaped then builds all three forms from the family's single In curve. Several
 * functions compare or subtract Ease values, so this code depends on the order in which Ease is
 * declared.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// The order must follow Ease from InSine on, in groups of three, because Evaluate casts an index
// to these enums.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Form { In, Out, InOut };

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    // For t = 0.5 this second piece applies: t becomes about -0.045 and the result is about 0.766.
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The In form of a family; Out and InOut are derived from it.
float In(Family family, float t, float s, float p) {
    switch (family) {
    case Family::Sine:
        return 1 - std::cos(t * kPi / 2);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case Family::Circ:
        return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Family::Back:
        return (s + 1) * t * t * t - s * t * t;
    case Family::Elastic: {
        if (t <= 0)
            return 0;
        if (t >= 1)
            return 1;
        float a = std::max(1.0f, s);
        // With a = 1 and p = 0.3, asin gives pi / 2 and q is 0.075, a quarter of a period. An a
        // below 1 would put asin outside its domain.
        float q = p / (2 * kPi) * std::asin(1 / a);
        return -a * std::exp2(10 * (t - 1)) * std::sin((t - 1 - q) * 2 * kPi / p);
    }
    case Family::Bounce:
        return 1 - OutBounce(1 - t);
    }
    return t;
}

float Shaped(Family family, Form form, float t, float s, float p) {
    switch (form) {
    case Form::In:
        return In(family, t, s, p);
    case Form::Out:
        return 1 - In(family, 1 - t, s, p);
    case Form::InOut:
        return t < 0.5f ? In(family, 2 * t, s, p) / 2 : 1 - In(family, 2 - 2 * t, s, p) / 2;
    }
    return t;
}

int SwingCount(float overshoot) {
    return std::max(1, static_cast<int>(std::lround(overshoot)));
}

float FlashShape(Ease ease, float v) {
    switch (ease) {
    case Ease::InFlash:
        return v * v;
    case Ease::OutFlash:
        return 1 - (1 - v) * (1 - v);
    case Ease::InOutFlash:
        return v < 0.5f ? 2 * v * v : 1 - 2 * (1 - v) * (1 - v);
    default:
        return v;
    }
}

float EvaluateFlash(Ease ease, float t, float overshoot, float period) {
    int n = SwingCount(overshoot);
    float strength = std::clamp(period, -1.0f, 1.0f);
    float scaled = t * static_cast<float>(n);
    // Rounding in t * n can give n itself just before t = 1; the cap keeps k on the last swing.
    int k = std::min(n - 1, static_cast<int>(scaled));
    float from = static_cast<float>(k % 2);
    float to = 1 - from;
    float base = from + (to - from) * FlashShape(ease, scaled - static_cast<float>(k));
    float final = static_cast<float>(n % 2);
    // For Flash with n = 2, t = 0.75 and strength -1, base is 0.5 and final is 0, so the result is
    // 0.5 * 0.25 = 0.125.
    return final + (base - final) * (1 + strength * t);
}

bool IsFlash(Ease ease) {
    return ease >= Ease::Flash;
}

} // namespace

float DefaultOvershoot(Ease ease) {
    if (ease >= Ease::InBack && ease <= Ease::InOutBack)
        return kBackOvershoot;
    if ((ease >= Ease::InElastic && ease <= Ease::InOutElastic) || IsFlash(ease))
        return 1;
    return 0;
}

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, DefaultOvershoot(ease), 0);
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (IsFlash(ease)) {
        if (t <= 0)
            return 0;
        if (t >= 1)
            return static_cast<float>(SwingCount(overshootOrAmplitude) % 2);
        return EvaluateFlash(ease, t, overshootOrAmplitude, period);
    }
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Linear stands before InSine and would give index -1 below.
    if (ease == Ease::Linear)
        return t;
    // OutCubic is 7 places after InSine: 7 / 3 = 2 selects Cubic and 7 % 3 = 1 selects Out.
    int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    auto family = static_cast<Family>(index / 3);
    auto form = static_cast<Form>(index % 3);
    float s = overshootOrAmplitude;
    if (family == Family::Back && form == Form::InOut)
        s *= 1.525f;
    float p = period;
    if (family == Family::Elastic && p <= 0)
        p = form == Form::InOut ? 0.45f : 0.3f;
    return Shaped(family, form, t, s, p);
}

} // namespace engine
