/*
 * Exercises the matrix type and its operations, mostly on systems small enough to work out by
 * hand. The cases cover correct results, the code given for each kind of refused argument, and
 * what a call must leave untouched. One larger product checks the sparse path against a plain
 * Eigen product. Result matrices are sized by the test before each call, because the operations
 * refuse a wrong size instead of resizing.
 */
#include "platform/matrix/matrix_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace matrix_operations_test {

using matrixlib::Matrix;
using matrixlib::fromRows;
namespace code = matrixlib::code;

namespace {


// Passed with an interval of 5000 wherever an operation asks for them; neither affects a result.
const auto cbk = matrixlib::GetEmptyCbk();

}  // namespace

TEST(Matrix, OneBasedZeroFilledAndBoundsChecked)
{
    Matrix m(2, 4);
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(m.cols(), 4);
    EXPECT_EQ(m(2, 4), 0.0);
    m(2, 3) = 7;
    // The same element seen from both sides: one-based (2, 3) is zero-based (1, 2).
    EXPECT_EQ(m.values()(1, 2), 7.0);
    EXPECT_THROW(m(0, 1), std::out_of_range);
    EXPECT_THROW(m(3, 1), std::out_of_range);
    EXPECT_THROW(m(1, 5), std::out_of_range);
    EXPECT_THROW(Matrix(0, 3), std::out_of_range);
    EXPECT_THROW(Matrix(3, -1), std::out_of_range);
}

TEST(MatrixLibrary, DefineVarTypeReportsCountsOrCode)
{
    std::int32_t rows = 0, cols = 0, error = 0;
    EXPECT_EQ(matrixlib::defineVarType(Matrix(3, 2), rows, cols, error), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 2);

    EXPECT_NE(matrixlib::defineVarType(Matrix(), rows, cols, error), 0);
    EXPECT_EQ(error, code::InvalidDimension);

    // A single NaN among finite elements is enough for the whole matrix to be refused.
    Matrix withNaN(2, 2);
    withNaN(1, 2) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(matrixlib::defineVarType(withNaN, rows, cols, error), 0);
    EXPECT_EQ(error, code::InvalidType);
}

// The elements are small integers, which doubles hold exactly, so results are compared with == and
// no tolerance.
TEST(MatrixLibrary, TranspositionMultiplicationSubtraction)
{
    const Matrix a = fromRows({{1, 2, 3}, {4, 5, 6}});
    Matrix t(3, 2);
    EXPECT_EQ(matrixlib::matrixTransposition(a, t, cbk, 5000), 0);
    EXPECT_EQ(t, fromRows({{1, 4}, {2, 5}, {3, 6}}));

    std::int32_t error = 0;
    Matrix product(2, 1);
    // Row by row: 1 − 3 = −2 and 4 − 6 = −2.
    EXPECT_EQ(matrixlib::matrixMultiplication(a, fromRows({{1}, {0}, {-1}}), product, error, cbk, 5000), 0);
    EXPECT_EQ(product, fromRows({{-2}, {-2}}));

    Matrix difference(2, 3);
    EXPECT_EQ(matrixlib::matrixSubtraction(a, fromRows({{1, 1, 1}, {2, 2, 2}}), difference, error, cbk, 5000), 0);
    EXPECT_EQ(difference, fromRows({{0, 1, 2}, {2, 3, 4}}));
}

// The variable error is not reset between calls. Each expected code differs from the one before
// it, so a call that failed without setting its code would be noticed; keep that when adding or
// reordering cases.
TEST(MatrixLibrary, DimensionFaultsGiveTheirCodes)
{
    // Zero-filled matrices are finite, so they pass the value check and only their shapes can be
    // refused.
    const Matrix a23(2, 3), a22(2, 2), a32(3, 2);
    std::int32_t error = 0;
    std::vector<std::int32_t> pivots(3);

    Matrix r(2, 2);
    EXPECT_NE(matrixlib::matrixMultiplication(a23, a23, r, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::Discordant);
    Matrix wrongResult(3, 3);
    EXPECT_NE(matrixlib::matrixMultiplication(a23, a32, wrongResult, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::InvalidDimension);

    Matrix s(2, 3);
    EXPECT_NE(matrixlib::matrixSubtraction(a23, a22, s, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::UnequalSize);

    Matrix x(2, 1);
    EXPECT_NE(matrixlib::matrixEvaluation(a23, Matrix(2, 1), x, pivots, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::BaseNotSquare);
    // The base is all zeros and therefore singular, yet the row count is what gets reported,
    // because shapes are checked first.
    EXPECT_NE(matrixlib::matrixEvaluation(a22, Matrix(3, 1), x, pivots, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::WrongParaRows);
    std::vector<std::int32_t> tooFewPivots(1);
    // The base is invertible and x has the right size, so the pivot workspace, one element where
    // two are needed, is the only fault.
    EXPECT_NE(matrixlib::matrixEvaluation(fromRows({{2, 0}, {0, 1}}), Matrix(2, 1), x, tooFewPivots, error, cbk,
                                          5000),
              0);
    EXPECT_EQ(error, code::InvalidDimension);

    Matrix t(2, 3);  // should be 3 × 2
    // Transposition sets no error code, so only its status can be checked.
    EXPECT_NE(matrixlib::matrixTransposition(a23, t, cbk, 5000), 0);
}

TEST(MatrixLibrary, EvaluationSolvesAndLeavesArgumentsAlone)
{
    const Matrix a = fromRows({{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}});
    const Matrix b = fromRows({{11}, {-16}, {17}});
    const Matrix aBefore = a, bBefore = b;
    Matrix x(3, 1);
    std::vector<std::int32_t> pivots(3);
    std::int32_t error = 0;
    ASSERT_EQ(matrixlib::matrixEvaluation(a, b, x, pivots, error, cbk, 5000), 0);
    // Solution by hand: (1, −2, 3).
    EXPECT_NEAR(x(1, 1), 1.0, 1e-12);
    EXPECT_NEAR(x(2, 1), -2.0, 1e-12);
    EXPECT_NEAR(x(3, 1), 3.0, 1e-12);
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
    // The order of the pivots is up to the decomposition. Sorting them checks only that each
    // column number from 1 to 3 appears once.
    std::vector<std::int32_t> sorted = pivots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST(MatrixLibrary, SingularSystemsAreDetected)
{
    // The normal matrix of two unknown heights joined only to each other (a floating
    // pair) and of one exactly dependent row: both singular, one only to rounding.
    const Matrix floating = fromRows({{1, -1}, {-1, 1}});
    // The third row is twice the second minus the first, as in 2 · 0.4 − 0.1 = 0.7, but these
    // decimals are rounded in binary.
    const Matrix dependent = fromRows({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}});
    for (const Matrix* a : {&floating, &dependent}) {
        // The right-hand side stays zero, so a finite solution exists and the refusal has to come
        // from the rank test.
        Matrix b(a->rows(), 1), x(a->rows(), 1);
        std::vector<std::int32_t> pivots(a->rows());
        std::int32_t error = 0;
        EXPECT_NE(matrixlib::matrixEvaluation(*a, b, x, pivots, error, cbk, 5000), 0);
        EXPECT_EQ(error, code::SingularBase);
    }
}

// Each product is 1e400, too large for a double, and r must still hold its initial zero after the
// refusal.
TEST(MatrixLibrary, OverflowingResultIsRefused)
{
    const Matrix big = fromRows({{1e200, 1e200}});
    Matrix r(1, 1);
    std::int32_t error = 0;
    EXPECT_NE(matrixlib::matrixMultiplication(big, fromRows({{1e200}, {1e200}}), r, error, cbk, 5000), 0);
    EXPECT_EQ(error, code::Overflow);
    EXPECT_EQ(r(1, 1), 0.0);
}

TEST(MatrixLibrary, SparseProductEqualsDenseProduct)
{
    // A design matrix large and sparse enough to take the sparse path.
    const int m = 120, u = 60;
    Matrix a(m, u);
    for (int i = 1; i <= m; ++i) {
        // The two columns never coincide, since 7i and 13i + 5 differ by an odd number. Each row
        // thus has two non-zeros, 240 among 7200 elements, well under the tenth that counts as
        // sparse.
        a(i, (i * 7) % u + 1) = -1;
        a(i, (i * 13 + 5) % u + 1) += 1.5;
    }
    Matrix at(u, m), n(u, u);
    std::int32_t error = 0;
    ASSERT_EQ(matrixlib::matrixTransposition(a, at, cbk, 5000), 0);
    ASSERT_EQ(matrixlib::matrixMultiplication(at, a, n, error, cbk, 5000), 0);
    // Eigen multiplies the dense matrices directly here, so the reference value does not pass
    // through the sparse conversion.
    const Eigen::MatrixXd dense = a.values().transpose() * a.values();
    EXPECT_LT((n.values() - dense).cwiseAbs().maxCoeff(), 1e-12);
}

}  // namespace matrix_operations_test
