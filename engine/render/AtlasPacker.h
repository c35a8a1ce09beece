#pragma once
// Places rectangles on a square page in shelves: rows as tall as their
// tallest rectangle, filled left to right. Each rectangle keeps `padding`
// pixels free on every side, for the copied edge pixels that stop
// neighbours bleeding into each other when sampled between texels.
// Space is never given back: a page with holes is packed again from scratch.
#include "engine/base/Vector.h"

#include <optional>
#include <vector>

namespace engine {

class AtlasPacker {
public:
    AtlasPacker(int side, int padding) : _side(side), _padding(padding) {}

    int Side() const { return _side; }
    int Padding() const { return _padding; }
    // Whether a rectangle of this size could ever fit an empty page.
    bool Fits(int width, int height) const {
        return width > 0 && height > 0 && width + 2 * _padding <= _side && height + 2 * _padding <= _side;
    }
    // The top-left pixel of a width x height rectangle (inside its padding),
    // or nothing when the page has no room left for it.
    std::optional<Vector2Int> Place(int width, int height);

private:
    struct Shelf {
        int y = 0, height = 0, used = 0; // used: width taken from the left
    };
    int _side;
    int _padding;
    int _bottom = 0; // the first row below the last shelf
    std::vector<Shelf> _shelves;
};

} // namespace engine
