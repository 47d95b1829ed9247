/*
 * Maps one-based subscripts onto Eigen's zero-based storage. Both element operators go through the
 * same range check before they touch the raw data. Building a matrix from rows writes through them
 * too, so it is checked in the same way.
 */
#include "platform/matrix/matrix.h"

#include <stdexcept>
#include <string>

namespace matrixlib {

Matrix::Matrix(std::int32_t rows, std::int32_t cols)
{
    // Tested before Eigen sees the sizes, so a negative count never reaches it.
    if (rows < 1 || cols < 1)
        throw std::out_of_range("Subscript out of range: a matrix of " + std::to_string(rows) + " × "
                                + std::to_string(cols));
    values_ = Eigen::MatrixXd::Zero(rows, cols);
}

// In a 2 × 4 matrix, element (2, 3) gives (3 − 1) · 2 + (2 − 1) = 5.
std::size_t Matrix::checkedIndex(std::int32_t row, std::int32_t col) const
{
    if (row < 1 || row > rows() || col < 1 || col > cols())
        throw std::out_of_range("Subscript out of range: element (" + std::to_string(row) + ", "
                                + std::to_string(col) + ")");
    // Eigen's default storage is column-major.
    return static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(rows())
         + static_cast<std::size_t>(row - 1);
}

double& Matrix::operator()(std::int32_t row, std::int32_t col)
{
    return values_.data()[checkedIndex(row, col)];
}

double Matrix::operator()(std::int32_t row, std::int32_t col) const
{
    return values_.data()[checkedIndex(row, col)];
}

Matrix fromRows(std::initializer_list<std::initializer_list<double>> rows)
{
    const auto rowCount = static_cast<std::int32_t>(rows.size());
    Matrix m(rowCount, rowCount > 0 ? static_cast<std::int32_t>(rows.begin()->size()) : 0);
    std::int32_t r = 1;
    for (const auto& row : rows) {
        std::int32_t c = 1;
        // A row longer than the first throws at its first extra value.
        for (double v : row)
            m(r, c++) = v;
        ++r;
    }
    return m;
}

}  // namespace matrixlib
