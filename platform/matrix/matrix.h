#pragma once
// The matrix value that the matrix operations work on: a table of doubles with
// one-based rows 1 … r and columns 1 … c, held by value. A new matrix is all zeros.
// A default-constructed matrix has no rows and no columns; the operations refuse it
// as a matrix of invalid dimension.

#include <Eigen/Dense>

#include <cstdint>
#include <initializer_list>

namespace matrixlib {

class Matrix {
public:
    Matrix() = default;
    // A rows × cols matrix of zeros. Throws std::out_of_range unless both are at least 1.
    Matrix(std::int32_t rows, std::int32_t cols);

    std::int32_t rows() const { return static_cast<std::int32_t>(values_.rows()); }
    std::int32_t cols() const { return static_cast<std::int32_t>(values_.cols()); }
    bool empty() const { return values_.size() == 0; }

    // One-based element access; throws std::out_of_range outside the matrix.
    double& operator()(std::int32_t row, std::int32_t col);
    double operator()(std::int32_t row, std::int32_t col) const;

    // The elements as a zero-based Eigen matrix, for the operations themselves.
    const Eigen::MatrixXd& values() const { return values_; }
    Eigen::MatrixXd& values() { return values_; }

    friend bool operator==(const Matrix& a, const Matrix& b)
    {
        return a.values_.rows() == b.values_.rows() && a.values_.cols() == b.values_.cols()
            && a.values_ == b.values_;
    }

private:
    std::size_t checkedIndex(std::int32_t row, std::int32_t col) const;

    Eigen::MatrixXd values_;
};

// A matrix written row by row, {{1, 2}, {3, 4}}; rows shorter than the first are
// padded with zeros. Throws std::out_of_range for no rows or an empty first row.
Matrix fromRows(std::initializer_list<std::initializer_list<double>> rows);

}  // namespace matrixlib
