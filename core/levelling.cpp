#include "core/levelling.h"

#include "core/adjustment_guard.h"
#include "platform/matrix/matrix_operations.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace mthΣυνορθώσεις {
namespace {

using adjustment::Fault;
using vbmthmtx::Matrix;

const std::string kSentence = "Δεν είναι δυνατή η συνόρθωση του χωροσταθμικού δικτύου";
const std::string kProcedure = "Χωροσταθμικό1";

// Where a code points: a benchmark's height or an unknown's column.
struct PointIndex {
    std::map<std::string, double> heights;
    std::map<std::string, std::int32_t> columns;  // one-based
};

PointIndex indexPoints(const std::vector<std::string>& unknownCodes, const std::vector<KnownHeight>& knownPoints)
{
    PointIndex index;
    for (const auto& known : knownPoints) {
        adjustment::requireFinite({known.height});
        if (!index.heights.emplace(known.code, known.height).second)
            throw Fault("Invalid procedure call or argument: the code " + known.code + " names two benchmarks");
    }
    std::int32_t column = 0;
    for (const auto& code : unknownCodes) {
        ++column;
        if (index.heights.count(code) || !index.columns.emplace(code, column).second)
            throw Fault("Invalid procedure call or argument: the code " + code + " names two points");
    }
    return index;
}

// The weights 1/length, or none when the first line has no length.
std::optional<std::vector<double>> lineWeights(const std::vector<LevellingObservation>& observations)
{
    const auto& first = observations.front().length;
    if (!first || *first == 0.0)
        return std::nullopt;
    std::vector<double> weights;
    weights.reserve(observations.size());
    for (const auto& line : observations) {
        const double length = line.length.value_or(0.0);
        if (!(length > 0.0) || !std::isfinite(length))
            throw Fault("Invalid procedure call or argument: the length of the line " + line.fromCode + " - "
                        + line.toCode + " is not positive");
        weights.push_back(1.0 / length);
    }
    return weights;
}

// The network as both solvers take it: each line's two ends as one-based columns of
// the unknown heights (0 for a benchmark) and its observation reduced by the heights
// of its benchmark ends, so that row i reads x(to) − x(from) = reduced.
struct NetworkLine {
    std::int32_t from = 0;
    std::int32_t to = 0;
    double reduced = 0.0;
};

struct Network {
    std::int32_t m = 0;
    std::int32_t u = 0;
    std::vector<NetworkLine> lines;
    std::optional<std::vector<double>> weights;
};

// Checks the input and indexes the lines, refusing in the order in which the
// adjustment has always refused, so that both solvers report the same cause.
Network buildNetwork(const std::vector<std::string>& unknownCodes, const std::vector<KnownHeight>& knownPoints,
                     const std::vector<LevellingObservation>& observations)
{
    Network net;
    net.m = static_cast<std::int32_t>(observations.size());
    net.u = static_cast<std::int32_t>(unknownCodes.size());
    adjustment::require(net.m > 0 && net.u > 0, adjustment::kSubscriptOutOfRange);
    adjustment::require(net.m > net.u, adjustment::kDivisionByZero);  // no redundancy: σ0 = √(Ω / 0)
    const PointIndex points = indexPoints(unknownCodes, knownPoints);
    net.weights = lineWeights(observations);
    net.lines.reserve(observations.size());
    for (const auto& line : observations) {
        adjustment::requireFinite({line.heightDifference});
        NetworkLine indexed;
        indexed.reduced = line.heightDifference;
        // A line from a point to itself joins no two points: built end by end, its row
        // would observe the point's own height instead of a difference.
        if (line.fromCode == line.toCode)
            throw Fault("Invalid procedure call or argument: the line " + line.fromCode + " - " + line.toCode
                        + " runs from a point to itself");
        for (const auto* code : {&line.fromCode, &line.toCode}) {
            const bool isFrom = code == &line.fromCode;
            if (const auto known = points.heights.find(*code); known != points.heights.end())
                indexed.reduced += (isFrom ? 1.0 : -1.0) * known->second;
            else if (const auto unknown = points.columns.find(*code); unknown != points.columns.end())
                (isFrom ? indexed.from : indexed.to) = unknown->second;
            else
                throw Fault("Invalid procedure call or argument: the line " + line.fromCode + " - " + line.toCode
                            + " names a point that is neither known nor sought");
        }
        net.lines.push_back(indexed);
    }
    return net;
}

double weightOf(const Network& net, std::size_t line) { return net.weights ? (*net.weights)[line] : 1.0; }

// ---- Dense path: the design matrix through the matrix operations ------------------

// Scales column i of M by weights[i]: M·P for a diagonal P, without forming the m × m
// matrix (3 000 lines would take 72 MB of zeros).
Matrix timesDiagonal(Matrix M, const std::vector<double>& weights)
{
    for (std::size_t i = 0; i < weights.size(); ++i)
        M.values().col(static_cast<Eigen::Index>(i)) *= weights[i];
    return M;
}

LevellingResult solveDense(const Network& net)
{
    // Reduced observations L and design matrix A: row i reads Hto − Hfrom = Δh.
    Matrix L = vbmthmtx::ZeroVector(net.m);
    Matrix A = vbmthmtx::ZeroMatrix(net.m, net.u);
    for (std::int32_t i = 1; i <= net.m; ++i) {
        const NetworkLine& line = net.lines[static_cast<std::size_t>(i - 1)];
        L(i, 1) = line.reduced;
        if (line.from)
            A(i, line.from) -= 1.0;
        if (line.to)
            A(i, line.to) += 1.0;
    }

    const auto& weights = net.weights;
    Matrix At = vbmthmtx::Transposition(A);
    const Matrix AtP = weights ? timesDiagonal(std::move(At), *weights) : std::move(At);
    Matrix N = vbmthmtx::Multiplication(AtP, A);
    Matrix B = vbmthmtx::Multiplication(AtP, L);
    Matrix X = vbmthmtx::Evaluation(std::move(N), std::move(B));
    Matrix V = vbmthmtx::Subtraction(L, vbmthmtx::Multiplication(A, X));
    const Matrix VtP = weights ? timesDiagonal(vbmthmtx::Transposition(V), *weights) : vbmthmtx::Transposition(V);
    const Matrix omega = vbmthmtx::Multiplication(VtP, V);
    const double sigma0 = adjustment::squareRoot(adjustment::divide(omega(1, 1), net.m - net.u));
    return LevellingResult{std::move(X), sigma0, std::move(V)};
}

// ---- Sparse path: normal equations with two entries per line ------------------------

// What the dense solve says of a network that is singular.
[[noreturn]] void throwSingular()
{
    throw vbmthmtx::MatrixException(vbmthmtx::kMatrixErrorBase + matrixlib::code::SingularBase,
                                    "Matrix evaluation:\r\n"
                                        + vbmthmtx::MatrixErrorMessage(matrixlib::code::SingularBase, ""));
}

// Sums far below the largest double, so that forming and solving the normal equations
// cannot overflow where the dense products would not.
constexpr double kSafeMagnitude = 1e290;

// Whether every value the normal equations are made of is finite and their sums stay
// far from overflowing (else the dense path decides).
bool safeToSolveSparse(const Network& net)
{
    std::vector<double> diagonal(static_cast<std::size_t>(net.u) + 1, 0.0);
    std::vector<double> rightSide(static_cast<std::size_t>(net.u) + 1, 0.0);
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        const NetworkLine& line = net.lines[i];
        const double w = weightOf(net, i);
        if (!std::isfinite(line.reduced) || !std::isfinite(w))
            return false;
        for (const std::int32_t column : {line.from, line.to}) {
            diagonal[static_cast<std::size_t>(column)] += w;
            rightSide[static_cast<std::size_t>(column)] += w * std::abs(line.reduced);
        }
    }
    for (std::size_t j = 1; j < diagonal.size(); ++j)
        if (!(diagonal[j] < kSafeMagnitude) || !(rightSide[j] < kSafeMagnitude))
            return false;
    return true;
}

// Heights carried from the benchmarks along the lines, breadth first; none when a
// height is tied to no benchmark (the network is singular).
std::optional<Eigen::VectorXd> carryHeights(const Network& net)
{
    const auto u = static_cast<std::size_t>(net.u);
    // The lines at each unknown, as one list (compressed by unknown).
    std::vector<std::int32_t> firstLine(u + 2, 0);
    for (const NetworkLine& line : net.lines)
        for (const std::int32_t column : {line.from, line.to})
            if (column)
                ++firstLine[static_cast<std::size_t>(column) + 1];
    for (std::size_t j = 1; j < firstLine.size(); ++j)
        firstLine[j] += firstLine[j - 1];
    std::vector<std::int32_t> linesAt(static_cast<std::size_t>(firstLine.back()));
    std::vector<std::int32_t> filled(firstLine.begin(), firstLine.end() - 1);
    for (std::size_t i = 0; i < net.lines.size(); ++i)
        for (const std::int32_t column : {net.lines[i].from, net.lines[i].to})
            if (column)
                linesAt[static_cast<std::size_t>(filled[static_cast<std::size_t>(column)]++)] =
                    static_cast<std::int32_t>(i);

    Eigen::VectorXd heights = Eigen::VectorXd::Zero(net.u);
    std::vector<bool> reached(u + 1, false);
    std::vector<std::int32_t> queue;
    queue.reserve(u);
    auto reach = [&](std::int32_t column, double height) {
        if (reached[static_cast<std::size_t>(column)])
            return;
        reached[static_cast<std::size_t>(column)] = true;
        heights[column - 1] = height;
        queue.push_back(column);
    };
    // Row i reads x(to) − x(from) = reduced, with x = 0 at a benchmark end.
    for (const NetworkLine& line : net.lines) {
        if (line.from && !line.to)
            reach(line.from, -line.reduced);
        else if (line.to && !line.from)
            reach(line.to, line.reduced);
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::int32_t column = queue[next];
        const double height = heights[column - 1];
        for (auto k = firstLine[static_cast<std::size_t>(column)]; k < firstLine[static_cast<std::size_t>(column) + 1];
             ++k) {
            const NetworkLine& line = net.lines[static_cast<std::size_t>(linesAt[static_cast<std::size_t>(k)])];
            if (line.from == column && line.to)
                reach(line.to, height + line.reduced);
            else if (line.to == column && line.from)
                reach(line.from, height - line.reduced);
        }
    }
    if (queue.size() != u)
        return std::nullopt;
    return heights;
}

double adjustedDifference(const NetworkLine& line, const Eigen::VectorXd& x)
{
    return (line.to ? x[line.to - 1] : 0.0) - (line.from ? x[line.from - 1] : 0.0);
}

// The sparse solve; none when it cannot decide and the dense path must.
std::optional<LevellingResult> solveSparse(const Network& net)
{
    if (!safeToSolveSparse(net))
        return std::nullopt;
    const std::optional<Eigen::VectorXd> carried = carryHeights(net);
    if (!carried)
        throwSingular();

    // Normal equations for the corrections to the carried heights: the lower triangle
    // of AᵀPA and AᵀP·(L − A·x0).
    using Triplet = Eigen::Triplet<double, std::int32_t>;
    std::vector<Triplet> entries;
    entries.reserve(net.lines.size() * 3);
    Eigen::VectorXd rightSide = Eigen::VectorXd::Zero(net.u);
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        const NetworkLine& line = net.lines[i];
        const double w = weightOf(net, i);
        const double misfit = line.reduced - adjustedDifference(line, *carried);
        if (line.from) {
            entries.emplace_back(line.from - 1, line.from - 1, w);
            rightSide[line.from - 1] -= w * misfit;
        }
        if (line.to) {
            entries.emplace_back(line.to - 1, line.to - 1, w);
            rightSide[line.to - 1] += w * misfit;
        }
        if (line.from && line.to)
            entries.emplace_back(std::max(line.from, line.to) - 1, std::min(line.from, line.to) - 1, -w);
    }
    Eigen::SparseMatrix<double, Eigen::ColMajor, std::int32_t> normal(net.u, net.u);
    normal.setFromTriplets(entries.begin(), entries.end());

    const Eigen::SimplicialLDLT<decltype(normal), Eigen::Lower, Eigen::AMDOrdering<std::int32_t>> factor(normal);
    if (factor.info() != Eigen::Success)
        return std::nullopt;
    // Pivots at rounding level: the dense rank-revealing solve decides.
    const Eigen::VectorXd pivots = factor.vectorD();
    if (!(pivots.minCoeff() > net.u * std::numeric_limits<double>::epsilon() * pivots.maxCoeff()))
        return std::nullopt;
    const Eigen::VectorXd x = *carried + factor.solve(rightSide);
    if (!x.allFinite())
        return std::nullopt;

    LevellingResult result{vbmthmtx::ZeroVector(net.u), 0.0, vbmthmtx::ZeroVector(net.m)};
    result.heights.values().col(0) = x;
    double omega = 0.0;
    for (std::size_t i = 0; i < net.lines.size(); ++i) {
        const double v = net.lines[i].reduced - adjustedDifference(net.lines[i], x);
        result.residuals.values()(static_cast<Eigen::Index>(i), 0) = v;
        omega += weightOf(net, i) * v * v;
    }
    if (!std::isfinite(omega))
        return std::nullopt;
    result.sigma0 = adjustment::squareRoot(adjustment::divide(omega, net.m - net.u));
    return result;
}

bool sparseFits(const Network& net, LevellingSolver solver)
{
    switch (solver) {
    case LevellingSolver::Dense:
        return false;
    case LevellingSolver::Sparse:
        return true;
    case LevellingSolver::Automatic:
        break;
    }
    return static_cast<double>(net.m) * net.u > kDenseDesignLimit;
}

LevellingResult adjust(const std::vector<std::string>& unknownCodes, const std::vector<KnownHeight>& knownPoints,
                       const std::vector<LevellingObservation>& observations, LevellingSolver solver)
{
    const Network net = buildNetwork(unknownCodes, knownPoints, observations);
    if (sparseFits(net, solver))
        if (std::optional<LevellingResult> result = solveSparse(net))
            return std::move(*result);
    return solveDense(net);
}

}  // namespace

AdjustmentOutcome<LevellingResult> Χωροσταθμικό1(const std::vector<std::string>& unknownCodes,
                                                 const std::vector<KnownHeight>& knownPoints,
                                                 const std::vector<LevellingObservation>& observations,
                                                 const CoreContext& context, LevellingSolver solver)
{
    return adjustment::guarded<LevellingResult>(kSentence, kProcedure, [&] {
        return adjust(unknownCodes, knownPoints, observations, solver);
    }, context);
}

}  // namespace mthΣυνορθώσεις
