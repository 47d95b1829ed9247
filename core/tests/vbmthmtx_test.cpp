/*
 * Checks the matrix operations by their results and by the number and text of the errors they
 * throw. Elements are addressed from 1. The name of an operation is remembered across calls and
 * put in front of the error text, so in the error tests the order of calls is part of what is
 * checked. Error numbers are 19600 plus the code, as in 12 giving 19612. matrixErrorOf turns an
 * expected throw into a value whose number and text can be compared.
 */
#include "core/vbmthmtx.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using vbmthmtx::Matrix;
using matrixlib::fromRows;

namespace {

// Runs f, which must throw a MatrixException, and returns it.
template <typename F>
vbmthmtx::MatrixException matrixErrorOf(F f)
{
    try {
        f();
    } catch (const vbmthmtx::MatrixException& e) {
        return e;
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so an exception still has to be
    // returned for the caller to inspect.
    ADD_FAILURE() << "no matrix error";
    return vbmthmtx::MatrixException(0, "");
}


}  // namespace

TEST(Vbmthmtx, ZeroMatricesAndShapes)
{
    const Matrix v = vbmthmtx::ZeroVector(3);
    EXPECT_EQ(v.rows(), 3);
    EXPECT_EQ(v.cols(), 1);
    EXPECT_EQ(v(3, 1), 0.0);
    const Matrix z = vbmthmtx::ZeroMatrix(2, 4);
    EXPECT_EQ(z.rows(), 2);
    EXPECT_EQ(z.cols(), 4);
    EXPECT_EQ(z.values().cwiseAbs().sum(), 0.0);
    EXPECT_THROW(vbmthmtx::ZeroVector(0), std::out_of_range);

    const Matrix a = fromRows({{1, 2, 3}, {4, 5, 6}});
    const Matrix t = vbmthmtx::Transposition(a);
    ASSERT_EQ(t.rows(), 3);
    ASSERT_EQ(t.cols(), 2);
    // Each element must turn up with its indices exchanged: the 3 in row 1, column 3 is expected
    // at row 3, column 1.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(t(j, i), a(i, j));

    const Matrix ab = vbmthmtx::Multiplication(a, fromRows({{1}, {1}, {1}}));
    EXPECT_EQ(ab, fromRows({{6}, {15}}));
    EXPECT_EQ(vbmthmtx::Subtraction(a, a), vbmthmtx::ZeroMatrix(2, 3));
}

TEST(Vbmthmtx, EvaluationSolvesOnCopies)
{
    const Matrix n = fromRows({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
    const Matrix b = fromRows({{4}, {11}, {18}});  // n·(1, 2, 4)
    // Copies taken beforehand show whether the arguments were touched; elimination in place would
    // alter n and b.
    const Matrix nBefore = n, bBefore = b;
    const Matrix x = vbmthmtx::Evaluation(n, b);
    ASSERT_EQ(x.rows(), 3);
    ASSERT_EQ(x.cols(), 1);
    EXPECT_NEAR(x(1, 1), 1, 1e-12);
    EXPECT_NEAR(x(2, 1), 2, 1e-12);
    EXPECT_NEAR(x(3, 1), 4, 1e-12);
    EXPECT_EQ(n, nBefore);
    EXPECT_EQ(b, bBefore);
}

TEST(Vbmthmtx, ErrorNumbersAndTexts)
{
    struct Case {
        std::int32_t code;
        const char* argument;
        const char* message;
    };
    // The argument text is inserted as given, so it brings its own leading space. For an undefined
    // code a minus sign takes the place of the space before the number: 12 gives "error 12", −3
    // gives "error-3".
    const Case cases[] = {
        {1, " 1", "Input agrument 1 has invalid type"},
        {1, "", "Input agrument has invalid type"},
        {2, " 2", "Input matrix 2 has invalid dimension"},
        {3, "", "Arguments must be equal in size"},
        {4, "", "Arguments are discordant"},
        {5, "", "Input matrix must be square"},
        {6, "", "Base-matrix must be square"},
        {7, "", "Para-matrix contains wrong number of rows"},
        {8, "", "Singular base-matrix"},
        {9, "", "The power must be positive (not zero)"},
        {12, "", "Undefined error 12"},
        {0, "", "Undefined error 0"},
        {-3, "", "Undefined error-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vbmthmtx::MatrixErrorMessage(c.code, c.argument), c.message) << c.code;

    // A completed operation leaves its name for the next error; an error clears it.
    vbmthmtx::Transposition(fromRows({{1}}));
    const auto e = matrixErrorOf([] { vbmthmtx::MatrixError(12, ""); });
    EXPECT_EQ(e.number(), 19612);
    EXPECT_STREQ(e.what(), "Matrix transposition:\r\nUndefined error 12");
    // No operation has run since the previous error, so the same call now finds no name to put in
    // the text.
    const auto again = matrixErrorOf([] { vbmthmtx::MatrixError(12, ""); });
    EXPECT_STREQ(again.what(), "Matrix :\r\nUndefined error 12");
}

TEST(Vbmthmtx, FailuresNameTheirOperation)
{
    // A floating pair of heights: singular.
    const auto singular = matrixErrorOf([] {
        // The determinant is 1·1 − (−1)·(−1) = 0, so there is no unique solution even though the
        // two equations agree.
        vbmthmtx::Evaluation(fromRows({{1, -1}, {-1, 1}}), fromRows({{1}, {-1}}));
    });
    EXPECT_EQ(singular.number(), 19608);
    EXPECT_STREQ(singular.what(), "Matrix evaluation:\r\nSingular base-matrix");

    Matrix withNaN = fromRows({{1}, {2}});
    // A NaN element is answered as an invalid type, and the 2 in the text names the second factor.
    withNaN(2, 1) = std::numeric_limits<double>::quiet_NaN();
    const auto badSecond = matrixErrorOf([&] { vbmthmtx::Multiplication(fromRows({{1, 2}}), withNaN); });
    EXPECT_EQ(badSecond.number(), 19601);
    EXPECT_STREQ(badSecond.what(), "Matrix multiplication:\r\nInput agrument 2 has invalid type");

    // The next operation names itself, not the one that failed before it.
    const auto unequal = matrixErrorOf([] { vbmthmtx::Subtraction(fromRows({{1, 2}}), fromRows({{1}})); });
    EXPECT_EQ(unequal.number(), 19603);
    EXPECT_STREQ(unequal.what(), "Matrix subtraction:\r\nArguments must be equal in size");

    const auto discordant = matrixErrorOf([] { vbmthmtx::Multiplication(fromRows({{1, 2}}), fromRows({{1, 2}})); });
    EXPECT_EQ(discordant.number(), 19604);
    EXPECT_STREQ(discordant.what(), "Matrix multiplication:\r\nArguments are discordant");

    const auto empty = matrixErrorOf([] { vbmthmtx::Transposition(Matrix()); });
    EXPECT_EQ(empty.number(), 19602);
    EXPECT_STREQ(empty.what(), "Matrix transposition:\r\nInput matrix has invalid dimension");

    // The square check concerns the base-matrix and the row check the right-hand side: a 1 × 2
    // base fails the first, two rows against a 1 × 1 base fail the second.
    const auto notSquare = matrixErrorOf([] { vbmthmtx::Evaluation(fromRows({{1, 2}}), fromRows({{1}})); });
    EXPECT_EQ(notSquare.number(), 19606);
    const auto wrongRows = matrixErrorOf([] { vbmthmtx::Evaluation(fromRows({{1}}), fromRows({{1}, {2}})); });
    EXPECT_EQ(wrongRows.number(), 19607);
}
