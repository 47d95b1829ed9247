/*
 * Carries out transpose, solve, multiply and subtract on Eigen matrices and reports by status.
 * Each operation tests its arguments and the shapes before it computes. Solve, multiply and
 * subtract build their result in a local matrix and move it into the caller's only once it proves
 * finite, so a refused call leaves the result matrix as it was. The callback and the interval are
 * accepted but not read.
 */
#include "platform/matrix/matrix_operations.h"

#include <Eigen/QR>
#include <Eigen/SparseCore>

namespace matrixlib {
namespace {

// The one non-zero status; the cause travels separately in errorCode, where an operation has that
// argument.
constexpr std::int32_t kFailed = 1;

bool allFinite(const Matrix& M)
{
    return M.values().allFinite();
}

std::int32_t fail(std::int32_t& errorCode, std::int32_t code)
{
    errorCode = code;
    return kFailed;
}

// The check of defineVarType, shared by the operations: 0 when usable, else the code.
std::int32_t usability(const Matrix& M)
{
    if (M.empty())
        return code::InvalidDimension;
    if (!allFinite(M))
        return code::InvalidType;
    return 0;
}

bool hasShape(const Matrix& M, Eigen::Index rows, Eigen::Index cols)
{
    return M.values().rows() == rows && M.values().cols() == cols;
}

// A matrix is worth multiplying as a sparse one when few of its elements are non-zero:
// a design matrix of a levelling network has two non-zeros in a row of thousands.
bool isSparse(const Eigen::MatrixXd& M)
{
    // Below 1024 elements the non-zeros are not even counted and the matrix is taken as dense.
    constexpr Eigen::Index kSmall = 32 * 32;
    if (M.size() < kSmall)
        return false;
    const Eigen::Index nonZeros = (M.array() != 0.0).count();
    // Fewer than a tenth must be non-zero: of 7200 elements, 240 pass (2400 < 7200) and 720 do
    // not.
    return nonZeros * 10 < M.size();
}

Eigen::SparseMatrix<double> sparseView(const Eigen::MatrixXd& M)
{
    return M.sparseView();
}

// Only one factor is converted, the left one if both are sparse; the result is dense on every
// path.
Eigen::MatrixXd product(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B)
{
    if (isSparse(A))
        return sparseView(A) * B;
    if (isSparse(B))
        return A * sparseView(B);
    return A * B;
}

}  // namespace

std::int32_t defineVarType(const Matrix& M, std::int32_t& rows, std::int32_t& cols, std::int32_t& errorCode)
{
    // On failure rows and cols keep their old values; on success errorCode keeps its own.
    if (const auto code = usability(M))
        return fail(errorCode, code);
    rows = M.rows();
    cols = M.cols();
    return 0;
}

Callback GetEmptyCbk()
{
    return 0;
}

std::int32_t matrixTransposition(const Matrix& A, Matrix& R, Callback, std::int32_t)
{
    // With no errorCode argument here, the caller learns only that the call failed, not why.
    if (usability(A) != 0 || !hasShape(R, A.cols(), A.rows()))
        return kFailed;
    R.values() = A.values().transpose();
    return 0;
}

std::int32_t matrixEvaluation(const Matrix& A, const Matrix& B, Matrix& X, std::span<std::int32_t> pivots,
                              std::int32_t& errorCode, Callback, std::int32_t)
{
    // A is tested before B, so when both are unusable the code reported is A's.
    for (const Matrix* argument : {&A, &B})
        if (const auto code = usability(*argument))
            return fail(errorCode, code);
    // Shapes are settled before the decomposition: an all-zero 2 × 2 base with a three-row B
    // reports WrongParaRows, not SingularBase.
    if (A.rows() != A.cols())
        return fail(errorCode, code::BaseNotSquare);
    if (B.rows() != A.rows())
        return fail(errorCode, code::WrongParaRows);
    if (!hasShape(X, B.rows(), B.cols()) || pivots.size() < static_cast<std::size_t>(A.rows()))
        return fail(errorCode, code::InvalidDimension);

    // Column pivoting reveals the rank: a network part tied to no known point leaves
    // pivots at rounding level, which the default threshold (n·ε relative to the
    // largest pivot) counts as zero.
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A.values());
    if (!qr.isInvertible())
        return fail(errorCode, code::SingularBase);
    // A base can pass the rank test and still be so near singular that the solution leaves the
    // range of a double.
    Eigen::MatrixXd solution = qr.solve(B.values());
    if (!solution.allFinite())
        return fail(errorCode, code::SingularBase);

    // order[i] is the zero-based column of A taken as pivot i, hence the + 1. Elements of pivots
    // beyond the size of A are left alone.
    const auto& order = qr.colsPermutation().indices();
    for (Eigen::Index i = 0; i < order.size(); ++i)
        pivots[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(order[i]) + 1;
    X.values() = std::move(solution);
    return 0;
}

std::int32_t matrixMultiplication(const Matrix& A, const Matrix& B, Matrix& R, std::int32_t& errorCode,
                                  Callback, std::int32_t)
{
    for (const Matrix* argument : {&A, &B})
        if (const auto code = usability(*argument))
            return fail(errorCode, code);
    if (A.cols() != B.rows())
        return fail(errorCode, code::Discordant);
    if (!hasShape(R, A.rows(), B.cols()))
        return fail(errorCode, code::InvalidDimension);
    Eigen::MatrixXd result = product(A.values(), B.values());
    // Finite factors can still overflow: 1e200 · 1e200 is beyond the largest double, about
    // 1.8e308.
    if (!result.allFinite())
        return fail(errorCode, code::Overflow);
    R.values() = std::move(result);
    return 0;
}

std::int32_t matrixSubtraction(const Matrix& A, const Matrix& B, Matrix& R, std::int32_t& errorCode,
                               Callback, std::int32_t)
{
    for (const Matrix* argument : {&A, &B})
        if (const auto code = usability(*argument))
            return fail(errorCode, code);
    if (!hasShape(B, A.rows(), A.cols()))
        return fail(errorCode, code::UnequalSize);
    if (!hasShape(R, A.rows(), A.cols()))
        return fail(errorCode, code::InvalidDimension);
    Eigen::MatrixXd result = A.values() - B.values();
    // A difference can overflow as well: 1e308 − (−1e308) is 2e308.
    if (!result.allFinite())
        return fail(errorCode, code::Overflow);
    R.values() = std::move(result);
    return 0;
}

}  // namespace matrixlib
