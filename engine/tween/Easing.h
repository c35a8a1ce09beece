#pragma once
// Easing functions: map the linear progress t of a tween (0 at its start, 1 at
// its end) to the eased progress used to interpolate between the start and the
// end value. Every ease maps 0 to 0 and 1 to 1 exactly, except the Flash family
// with an even swing count, which ends on 0. t outside [0, 1] is clamped.
//
// With u = 1 - t, and In / Out / InOut of one family related by
//   Out(t)   = 1 - In(1 - t)
//   InOut(t) = In(2t) / 2 for t < 0.5, else 1 - In(2 - 2t) / 2
// (Bounce is defined by its Out form, InBounce(t) = 1 - OutBounce(1 - t)):
//   Linear     t
//   Sine       In = 1 - cos(t pi / 2)
//   Quad .. Quint  In = t^2, t^3, t^4, t^5
//   Expo       In = 2^(10 (t - 1)), exactly 0 at t = 0
//   Circ       In = 1 - sqrt(1 - t^2)
//   Back       In = (s + 1) t^3 - s t^2; s = overshoot (default 1.70158);
//              InOutBack uses s * 1.525 inside (the common convention)
//   Elastic    In = -a 2^(10 (t - 1)) sin((t - 1 - q) 2 pi / p), 0 and 1 exact
//              at the ends; a = amplitude, at least 1 (default 1);
//              p = period (0 means the default: 0.3, and 0.45 for InOut);
//              q = p / (2 pi) asin(1 / a)
//   Bounce     Out = 7.5625 t^2 on [0, 1/2.75), then three smaller parabolas
//              7.5625 (t - c)^2 + h with (c, h) = (1.5/2.75, 0.75),
//              (2.25/2.75, 0.9375), (2.625/2.75, 0.984375)
//   Flash      the value swings between the start (0) and the end (1).
//              N = overshoot rounded to a whole number, at least 1 (default 1)
//              is the number of swings: 0 -> 1, 1 -> 0, 0 -> 1, ... each 1/N of
//              the time long, so an odd N ends on 1 and an even N on 0.
//              Within swing k (k = 0 .. N-1) with local time v = tN - k:
//                base = E_k + (E_{k+1} - E_k) shape(v),  E_j = j mod 2
//              shape: Flash v, InFlash v^2, OutFlash 1 - (1 - v)^2,
//              InOutFlash 2v^2 for v < 0.5, else 1 - 2(1 - v)^2.
//              The period P, clamped to [-1, 1] (default 0), scales the
//              distance from the final value F = E_N over time:
//                value = F + (base - F) (1 + P t)
//              P < 0 weakens the swings as time goes on (P = -1 lets them die
//              out), P > 0 strengthens them (up to twice as wide at the end);
//              both ends stay exact.
// The formulas are computed in float.

#include "engine/base/EnumNames.h"

#include <string_view>
#include <utility>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Eases by name, as content records write them ("OutQuad").
template <> struct EnumNames<Ease> {
    static constexpr std::pair<std::string_view, Ease> values[] = {
        {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce}, {"Flash", Ease::Flash},
        {"InFlash", Ease::InFlash},         {"OutFlash", Ease::OutFlash},
        {"InOutFlash", Ease::InOutFlash},
    };
};

// The overshoot (Back), amplitude (Elastic) or swing count (Flash) an ease
// uses when none is given; 0 for eases without that parameter.
float DefaultOvershoot(Ease ease);

// The eased progress of t with the ease's own defaults.
float Evaluate(Ease ease, float t);
// The eased progress of t; see the formulas above for the two parameters.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

} // namespace engine
