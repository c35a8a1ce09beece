#include "core/MatrixExtensions.h"

#include <gtest/gtest.h>

using Brindlecap::BCHelpers::Extensions::IndexOf;
using Brindlecap::BCHelpers::Extensions::Matrix;
using Brindlecap::BCHelpers::Extensions::Rotate;
using engine::Vector2Int;

namespace {

// A 2 x 3 matrix (2 columns, 3 rows) whose cell [x, y] holds 10 * x + y.
Matrix<int> TwoByThree() {
    Matrix<int> m(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            m(x, y) = 10 * x + y;
    return m;
}

TEST(MatrixRotate, TurnsColumnsIntoRowsByTheQuarterTurnRule) {
    Matrix<int> source = TwoByThree();
    Matrix<int> turned = Rotate(source);
    ASSERT_EQ(turned.Width(), 3);
    ASSERT_EQ(turned.Height(), 2);
    for (int y = 0; y < turned.Height(); ++y)
        for (int x = 0; x < turned.Width(); ++x)
            EXPECT_EQ(turned(x, y), source(y, source.Height() - 1 - x)) << x << "," << y;
    // Spelled out: the top row of the result is the first column read bottom-up.
    EXPECT_EQ(turned(0, 0), 2);
    EXPECT_EQ(turned(1, 0), 1);
    EXPECT_EQ(turned(2, 0), 0);
    EXPECT_EQ(turned(0, 1), 12);
}

TEST(MatrixRotate, FourTurnsGiveTheSourceBackAndTwoDoNot) {
    Matrix<int> source = TwoByThree();
    EXPECT_NE(Rotate(Rotate(source)), source);
    EXPECT_EQ(Rotate(Rotate(Rotate(Rotate(source)))), source);
    Matrix<int> single(1, 1);
    single(0, 0) = 7;
    EXPECT_EQ(Rotate(single), single);
}

TEST(MatrixIndexOf, FindsTheFirstCellRowByRowOrAnswersMinusOne) {
    Matrix<int> m(3, 2); // all zero
    m(2, 0) = 5;
    m(0, 1) = 5;
    EXPECT_EQ(IndexOf(m, 5), (Vector2Int{2, 0})); // row 0 is scanned before row 1
    EXPECT_EQ(IndexOf(m, 0), (Vector2Int{0, 0}));
    EXPECT_EQ(IndexOf(m, 9), (Vector2Int{-1, -1}));
    EXPECT_EQ(IndexOf(Matrix<int>(), 0), (Vector2Int{-1, -1}));
}

} // namespace
