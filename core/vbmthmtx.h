#pragma once
// Matrix operations of the core on one shared matrix shape: create zero matrices,
// transpose, solve, multiply and subtract. The arithmetic is delegated to the matrix
// library (platform/matrix); every failure of an argument check or of the library
// becomes one thrown MatrixException, number 19600 + the library's code, whose text
// names the operation and the fault. Nothing is shown here: the caller's own failure
// handling reports it.

#include "platform/matrix/matrix.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vbmthmtx {

using Matrix = matrixlib::Matrix;

inline constexpr std::int32_t kMatrixErrorBase = 19600;

class MatrixException : public std::runtime_error {
public:
    MatrixException(std::int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number)
    {
    }
    // 19600 + the library's error code.
    std::int32_t number() const { return number_; }

private:
    std::int32_t number_;
};

// Aᵀ, a new cols × rows matrix.
Matrix Transposition(const Matrix& A);
// X with A·X = B for a square A (n × n) and B (n × k). Works on copies: the caller's
// matrices stay as they were.
Matrix Evaluation(Matrix A, Matrix B);
// A·B for A (r × s) and B (s × t).
Matrix Multiplication(const Matrix& A, const Matrix& B);
// A − B for two matrices of one size.
Matrix Subtraction(const Matrix& A, const Matrix& B);

// New matrices of zeros. Fewer than one row or column throws std::out_of_range.
Matrix ZeroMatrix(std::int32_t rows, std::int32_t cols);
Matrix ZeroVector(std::int32_t rows);
void SizeMatrix(Matrix& M, std::int32_t rows, std::int32_t cols);

// The message for a library error code; argumentText names the argument (" 1", " 2"
// or "") where the message has a place for it.
std::string MatrixErrorMessage(std::int32_t code, const std::string& argumentText);

// Throws the matrix error for the code: number 19600 + code, description "Matrix ",
// the name of the operation in progress, ":", CR LF and the message. Resets the
// module's bookkeeping first, so that the next operation names itself.
[[noreturn]] void MatrixError(std::int32_t code, const std::string& argumentText);

}  // namespace vbmthmtx
