/*
 * Places a text block in the world: the local box goes through the object's position, rotation and
 * scale, once for its bounds and once for drawing.
 */
#include "TextMesh.h"

#include "Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Affine2 WorldOf(const Transform& t) {
    Vector3 s = t.LossyScale();
    return Affine2::TRS(t.Position(), t.Rotation(), {s.x, s.y});
}
} // namespace

Rect TextMesh::Bounds() const {
    Affine2 m = WorldOf(GetTransform());
    Rect b = LocalBox();
    // All four corners are needed, since rotation can make any of them the outermost. A 4 by 1 box
    // turned by 90 degrees has bounds 1 by 4.
    Vector2 c[4] = {m.Apply(b.Min()), m.Apply({b.XMax(), b.y}), m.Apply(b.Max()), m.Apply({b.x, b.YMax()})};
    Vector2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

void TextMesh::Draw(DrawList& list) const {
    Affine2 m = WorldOf(GetTransform());
    // Raster at the object's scale too, so a scaled-up label stays sharp.
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    // The larger axis scale sets the resolution: scales of 2 and 3 raster at 3 times the pixels
    // per unit.
    _block.Draw(list, LocalBox(), m, list.PixelsPerUnit() * scale, this->Color());
}

} // namespace engine
