#include "engine/render/TextMesh.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect TextMesh::Bounds() const {
    return LocalToWorld().Bounds(LocalBox());
}

void TextMesh::Draw(DrawList& list) const {
    Affine2 m = LocalToWorld();
    // Raster at the object's scale too, so a scaled-up label stays sharp.
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    _block.Draw(list, LocalBox(), m, list.PixelsPerUnit() * scale, this->Color());
}

} // namespace engine
