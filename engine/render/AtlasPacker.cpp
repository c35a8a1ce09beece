#include "engine/render/AtlasPacker.h"

namespace engine {

std::optional<Vector2Int> AtlasPacker::Place(int width, int height) {
    if (!Fits(width, height))
        return std::nullopt;
    const int w = width + 2 * _padding, h = height + 2 * _padding;
    // The lowest shelf it fits, so that short pictures do not use up tall rows.
    Shelf* best = nullptr;
    for (Shelf& s : _shelves)
        if (s.height >= h && s.used + w <= _side && (!best || s.height < best->height))
            best = &s;
    // A much taller shelf wastes its height: open a new one when there is room.
    if ((!best || best->height > 2 * h) && _bottom + h <= _side) {
        _shelves.push_back({_bottom, h, 0});
        _bottom += h;
        best = &_shelves.back();
    }
    if (!best)
        return std::nullopt;
    Vector2Int at{best->used + _padding, best->y + _padding};
    best->used += w;
    return at;
}

} // namespace engine
