#pragma once
// A small 2D array indexed [x, y] (x along the columns, y along the rows) and
// the two helpers the board uses on nest matrices: finding a cell and turning
// the matrix by a quarter turn.
#include "engine/base/Vector.h"

#include <cassert>
#include <vector>

namespace Brindlecap::BCHelpers::Extensions {

template <typename T> class Matrix {
public:
    Matrix() = default;
    // width columns by height rows of value-initialised cells.
    Matrix(int width, int height)
        : _width(width < 0 ? 0 : width), _height(height < 0 ? 0 : height),
          _cells(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

    // Number of columns (the length of the first index) and of rows.
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _cells.empty(); }

    T& operator()(int x, int y) { return _cells[Index(x, y)]; }
    const T& operator()(int x, int y) const { return _cells[Index(x, y)]; }

    bool operator==(const Matrix& other) const = default;

private:
    std::size_t Index(int x, int y) const {
        assert(x >= 0 && x < _width && y >= 0 && y < _height);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<T> _cells; // row by row
};

// The (x, y) of the first cell equal to item, scanning row y from 0 and within
// it column x from 0; (-1, -1) when no cell holds it.
template <typename T, typename U> engine::Vector2Int IndexOf(const Matrix<T>& matrix, const U& item) {
    for (int y = 0; y < matrix.Height(); ++y)
        for (int x = 0; x < matrix.Width(); ++x)
            if (matrix(x, y) == item)
                return {x, y};
    return {-1, -1};
}

// A quarter turn: W columns by H rows become H columns by W rows, with
// result[x, y] = source[y, H - 1 - x]. Four turns give the source back.
template <typename T> Matrix<T> Rotate(const Matrix<T>& source) {
    const int height = source.Height();
    Matrix<T> result(height, source.Width());
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x)
            result(x, y) = source(y, height - 1 - x);
    return result;
}

} // namespace Brindlecap::BCHelpers::Extensions
