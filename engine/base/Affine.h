#pragma once
// A 2D affine map (rotation, scale, translation) of points:
// p' = (a x + c y + tx, b x + d y + ty).
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"

#include <cmath>

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr Affine2 Inverse() const {
        float det = Determinant();
        if (det == 0)
            return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Translation, then rotation by degrees about z, then scale, applied to a point in that reverse order.
    static Affine2 TRS(Vector2 translation, float degrees, Vector2 scale) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }
    static constexpr Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // The axis-aligned box around the mapped corners of r.
    Rect Bounds(Rect r) const {
        const Vector2 c[4] = {Apply(r.Min()), Apply({r.XMax(), r.y}), Apply(r.Max()), Apply({r.x, r.YMax()})};
        Vector2 lo = c[0], hi = c[0];
        for (const Vector2& p : c) {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
        }
        return Rect::MinMax(lo, hi);
    }
};

} // namespace engine
