#include "core/vbmthmtx.h"

#include "platform/matrix/matrix_operations.h"

#include <vector>

namespace vbmthmtx {
namespace {

// Passed unchanged to every library operation as its last argument.
constexpr std::int32_t kLibraryInterval = 5000;

// The module's bookkeeping between calls: MatrixError, which callers may also call
// directly, names the last operation that started at depth 0, also once it has
// completed. The operations run on the thread of their caller; each thread keeps its
// own.
struct ModuleState {
    std::string operationName;
    std::uint8_t depth = 0;
};

ModuleState& state()
{
    thread_local ModuleState s;
    return s;
}

// One arithmetic operation in progress: names it when it is the outermost, counts the
// depth, and on any exception that leaves it (not only a matrix error) clears the
// bookkeeping as a matrix error does, so that a later operation names itself.
class OperationFrame {
public:
    explicit OperationFrame(const char* name)
    {
        auto& s = state();
        if (s.depth == 0)
            s.operationName = name;
        ++s.depth;
    }
    ~OperationFrame()
    {
        auto& s = state();
        if (std::uncaught_exceptions() > exceptionsAtEntry_) {
            s.depth = 0;
            s.operationName.clear();
        } else if (s.depth > 0) {
            --s.depth;
        }
    }
    OperationFrame(const OperationFrame&) = delete;
    OperationFrame& operator=(const OperationFrame&) = delete;

private:
    int exceptionsAtEntry_ = std::uncaught_exceptions();
};

struct Shape {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
};

Shape checkedShape(const Matrix& M, const std::string& argumentText)
{
    Shape shape;
    std::int32_t code = 0;
    if (matrixlib::defineVarType(M, shape.rows, shape.cols, code) != 0)
        MatrixError(code, argumentText);
    return shape;
}

}  // namespace

std::string MatrixErrorMessage(std::int32_t code, const std::string& argumentText)
{
    switch (code) {
    case 1: return "Input agrument" + argumentText + " has invalid type";
    case 2: return "Input matrix" + argumentText + " has invalid dimension";
    case 3: return "Arguments must be equal in size";
    case 4: return "Arguments are discordant";
    case 5: return "Input matrix must be square";
    case 6: return "Base-matrix must be square";
    case 7: return "Para-matrix contains wrong number of rows";
    case 8: return "Singular base-matrix";
    case 9: return "The power must be positive (not zero)";
    default: return "Undefined error" + std::string(code >= 0 ? " " : "") + std::to_string(code);
    }
}

void MatrixError(std::int32_t code, const std::string& argumentText)
{
    auto& s = state();
    const std::string description = "Matrix " + s.operationName + ":\r\n" + MatrixErrorMessage(code, argumentText);
    s.depth = 0;
    s.operationName.clear();
    throw MatrixException(kMatrixErrorBase + code, description);
}

Matrix ZeroMatrix(std::int32_t rows, std::int32_t cols)
{
    return Matrix(rows, cols);
}

Matrix ZeroVector(std::int32_t rows)
{
    return Matrix(rows, 1);
}

void SizeMatrix(Matrix& M, std::int32_t rows, std::int32_t cols)
{
    M = Matrix(rows, cols);
}

Matrix Transposition(const Matrix& A)
{
    OperationFrame frame("transposition");
    const Shape a = checkedShape(A, "");
    Matrix R;
    SizeMatrix(R, a.cols, a.rows);
    // The library's transposition has no error code: an argument that passed the check
    // always transposes.
    matrixlib::matrixTransposition(A, R, matrixlib::GetEmptyCbk(), kLibraryInterval);
    return R;
}

Matrix Evaluation(Matrix A, Matrix B)
{
    OperationFrame frame("evaluation");
    const Shape a = checkedShape(A, " 1");
    const Shape b = checkedShape(B, " 2");
    std::vector<std::int32_t> pivots(static_cast<std::size_t>(a.rows), 0);
    Matrix X;
    SizeMatrix(X, b.rows, b.cols);
    std::int32_t code = 0;
    if (matrixlib::matrixEvaluation(A, B, X, pivots, code, matrixlib::GetEmptyCbk(), kLibraryInterval) != 0)
        MatrixError(code, "");
    return X;
}

Matrix Multiplication(const Matrix& A, const Matrix& B)
{
    OperationFrame frame("multiplication");
    const Shape a = checkedShape(A, " 1");
    const Shape b = checkedShape(B, " 2");
    Matrix R;
    SizeMatrix(R, a.rows, b.cols);
    std::int32_t code = 0;
    if (matrixlib::matrixMultiplication(A, B, R, code, matrixlib::GetEmptyCbk(), kLibraryInterval) != 0)
        MatrixError(code, "");
    return R;
}

Matrix Subtraction(const Matrix& A, const Matrix& B)
{
    OperationFrame frame("subtraction");
    const Shape a = checkedShape(A, " 1");
    checkedShape(B, " 2");
    Matrix R;
    SizeMatrix(R, a.rows, a.cols);
    std::int32_t code = 0;
    if (matrixlib::matrixSubtraction(A, B, R, code, matrixlib::GetEmptyCbk(), kLibraryInterval) != 0)
        MatrixError(code, "");
    return R;
}

}  // namespace vbmthmtx
