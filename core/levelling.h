#pragma once
// Least-squares adjustment of a levelling network, with the heights of the unknown
// points as parameters.
//
// Two solvers give the same results and the same failure reports. Small networks go
// through the dense matrix operations of vbmthmtx (design matrix, normal equations,
// rank-revealing solve). Larger ones, where the dense design matrix would be slow
// (a full 256-point table is 32 640 lines × 255 heights), solve the sparse normal
// equations (two entries per line) with a fill-reducing LDLᵀ factorisation, for the
// small corrections to heights carried from the benchmarks along the lines; there a
// part of the network that no line ties to a benchmark is singular before anything
// is solved. Whatever the sparse path cannot decide by itself (a value that is not
// finite or overflows, a factorisation near singular) is handed to the dense path,
// which reports it as it always has.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"
#include "core/vbmthmtx.h"

#include <optional>
#include <string>
#include <vector>

namespace mthΣυνορθώσεις {

// A benchmark: its height in metres and its code.
struct KnownHeight {
    double height = 0.0;
    std::string code;
};

// One levelled line: the height difference from the first point to the second
// (metres) and the length of the line (empty or 0 when no lengths are used).
struct LevellingObservation {
    double heightDifference = 0.0;
    std::optional<double> length;
    std::string fromCode;
    std::string toCode;
};

struct LevellingResult {
    vbmthmtx::Matrix heights;    // u × 1, row j + 1 for unknown code j
    double sigma0 = 0.0;         // a-posteriori standard error of unit weight (not squared)
    vbmthmtx::Matrix residuals;  // m × 1, row i + 1 for observation i: observed minus adjusted
};

// Which solver adjusts: Automatic chooses by the size of the design matrix; Dense and
// Sparse force one (tests and benchmarks compare them). Sparse still hands what it
// cannot decide to the dense path.
enum class LevellingSolver { Automatic, Dense, Sparse };

// Designs of more elements than this (lines × unknown heights) go the sparse path.
inline constexpr double kDenseDesignLimit = 65536;

// Adjusts the network. Lengths are used as weights 1/length when the first
// observation has a length other than 0; then every line must have a positive one.
// Every code must name one point: a code that is neither known nor unknown, or that
// names two points, is refused, and so is a line from a point to itself. A line
// between two benchmarks only adds its misclosure. A singular network (a part tied
// to no benchmark), no redundancy or a bad length is reported through
// the context's message sink and gives the empty value.
AdjustmentOutcome<LevellingResult> Χωροσταθμικό1(const std::vector<std::string>& unknownCodes,
                                                 const std::vector<KnownHeight>& knownPoints,
                                                 const std::vector<LevellingObservation>& observations,
                                                 const CoreContext& context,
                                                 LevellingSolver solver = LevellingSolver::Automatic);

}  // namespace mthΣυνορθώσεις
