#include "core/levelling.h"

#include "core/adjustment_guard.h"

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

// Scales column i of M by weights[i]: M·P for a diagonal P, without forming the m × m
// matrix (3 000 lines would take 72 MB of zeros).
Matrix timesDiagonal(Matrix M, const std::vector<double>& weights)
{
    for (std::size_t i = 0; i < weights.size(); ++i)
        M.values().col(static_cast<Eigen::Index>(i)) *= weights[i];
    return M;
}

LevellingResult adjust(const std::vector<std::string>& unknownCodes, const std::vector<KnownHeight>& knownPoints,
                       const std::vector<LevellingObservation>& observations)
{
    const auto m = static_cast<std::int32_t>(observations.size());
    const auto u = static_cast<std::int32_t>(unknownCodes.size());
    adjustment::require(m > 0 && u > 0, adjustment::kSubscriptOutOfRange);
    adjustment::require(m > u, adjustment::kDivisionByZero);  // no redundancy: σ0 = √(Ω / 0)
    const PointIndex points = indexPoints(unknownCodes, knownPoints);
    const auto weights = lineWeights(observations);

    // Reduced observations L and design matrix A: row i reads Hto − Hfrom = Δh.
    Matrix L = vbmthmtx::ZeroVector(m);
    Matrix A = vbmthmtx::ZeroMatrix(m, u);
    for (std::int32_t i = 1; i <= m; ++i) {
        const auto& line = observations[static_cast<std::size_t>(i - 1)];
        adjustment::requireFinite({line.heightDifference});
        L(i, 1) = line.heightDifference;
        // A line from a point to itself joins no two points: built end by end, its row
        // would observe the point's own height instead of a difference.
        if (line.fromCode == line.toCode)
            throw Fault("Invalid procedure call or argument: the line " + line.fromCode + " - " + line.toCode
                        + " runs from a point to itself");
        for (const auto* code : {&line.fromCode, &line.toCode}) {
            const double sign = code == &line.fromCode ? 1.0 : -1.0;
            if (const auto known = points.heights.find(*code); known != points.heights.end())
                L(i, 1) += sign * known->second;
            else if (const auto unknown = points.columns.find(*code); unknown != points.columns.end())
                A(i, unknown->second) -= sign;
            else
                throw Fault("Invalid procedure call or argument: the line " + line.fromCode + " - " + line.toCode
                            + " names a point that is neither known nor sought");
        }
    }

    Matrix At = vbmthmtx::Transposition(A);
    const Matrix AtP = weights ? timesDiagonal(std::move(At), *weights) : std::move(At);
    Matrix N = vbmthmtx::Multiplication(AtP, A);
    Matrix B = vbmthmtx::Multiplication(AtP, L);
    Matrix X = vbmthmtx::Evaluation(std::move(N), std::move(B));
    Matrix V = vbmthmtx::Subtraction(L, vbmthmtx::Multiplication(A, X));
    const Matrix VtP = weights ? timesDiagonal(vbmthmtx::Transposition(V), *weights) : vbmthmtx::Transposition(V);
    const Matrix omega = vbmthmtx::Multiplication(VtP, V);
    const double sigma0 = adjustment::squareRoot(adjustment::divide(omega(1, 1), m - u));
    return LevellingResult{std::move(X), sigma0, std::move(V)};
}

}  // namespace

AdjustmentOutcome<LevellingResult> Χωροσταθμικό1(const std::vector<std::string>& unknownCodes,
                                                 const std::vector<KnownHeight>& knownPoints,
                                                 const std::vector<LevellingObservation>& observations)
{
    return adjustment::guarded<LevellingResult>(kSentence, kProcedure, [&] {
        return adjust(unknownCodes, knownPoints, observations);
    });
}

}  // namespace mthΣυνορθώσεις
