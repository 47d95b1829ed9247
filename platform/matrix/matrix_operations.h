#pragma once
// The matrix library that the core's matrix module calls: transpose, solve, multiply
// and subtract, each returning a status (0 on success, non-zero on failure with an
// error code set). Every operation checks the dimensions and the values of its
// arguments itself, and the solve detects a singular system with a rank-revealing
// decomposition, so that no failure passes silently and no NaN or Inf is returned.
//
// Error codes:
//   1 an argument holds a value that is not a finite number
//   2 an argument (or a result matrix or the pivot workspace) has an invalid dimension
//   3 the arguments of a subtraction differ in size
//   4 the arguments of a multiplication are discordant (columns of A ≠ rows of B)
//   6 the base matrix of a solve is not square
//   7 the right-hand side of a solve has another number of rows than the base matrix
//   8 the base matrix of a solve is singular (or so near it that the solution overflows)
//  10 the result of a multiplication or subtraction overflows
//
// The callback value and the interval are kept from the library's calling shape: an
// operation could call back its caller every `interval` milliseconds. The empty
// callback (the only one there is) calls nothing.

#include "platform/matrix/matrix.h"

#include <cstdint>
#include <span>

namespace matrixlib {

namespace code {
inline constexpr std::int32_t InvalidType = 1;
inline constexpr std::int32_t InvalidDimension = 2;
inline constexpr std::int32_t UnequalSize = 3;
inline constexpr std::int32_t Discordant = 4;
inline constexpr std::int32_t InputNotSquare = 5;
inline constexpr std::int32_t BaseNotSquare = 6;
inline constexpr std::int32_t WrongParaRows = 7;
inline constexpr std::int32_t SingularBase = 8;
inline constexpr std::int32_t NonPositivePower = 9;
inline constexpr std::int32_t Overflow = 10;
}  // namespace code

using Callback = std::int32_t;

// Returns 0 and the counts when M is a usable matrix (at least one row and one column,
// every element finite); otherwise non-zero with the error code set.
std::int32_t defineVarType(const Matrix& M, std::int32_t& rows, std::int32_t& cols,
                           std::int32_t& errorCode);

// The callback value that calls nothing; handed unchanged to every operation.
Callback GetEmptyCbk();

// R (already sized cols × rows of A) := Aᵀ. Returns non-zero, leaving R as it was,
// when A or R does not fit.
std::int32_t matrixTransposition(const Matrix& A, Matrix& R, Callback callback, std::int32_t interval);

// X (already sized like B) := the solution of A·X = B. `pivots` must hold at least as
// many elements as A has rows; it receives the one-based column order of the pivoting.
std::int32_t matrixEvaluation(const Matrix& A, const Matrix& B, Matrix& X, std::span<std::int32_t> pivots,
                              std::int32_t& errorCode, Callback callback, std::int32_t interval);

// R (already sized rows of A × cols of B) := A·B.
std::int32_t matrixMultiplication(const Matrix& A, const Matrix& B, Matrix& R, std::int32_t& errorCode,
                                  Callback callback, std::int32_t interval);

// R (already sized like A) := A − B.
std::int32_t matrixSubtraction(const Matrix& A, const Matrix& B, Matrix& R, std::int32_t& errorCode,
                               Callback callback, std::int32_t interval);

}  // namespace matrixlib
