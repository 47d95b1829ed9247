#pragma once
// Least-squares adjustment of a levelling network, with the heights of the unknown
// points as parameters, through the matrix operations of vbmthmtx.

#include "core/adjustment_outcome.h"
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

// Adjusts the network. Lengths are used as weights 1/length when the first
// observation has a length other than 0; then every line must have a positive one.
// Every code must name one point: a code that is neither known nor unknown, or that
// names two points, is refused, and so is a line from a point to itself. A line
// between two benchmarks only adds its misclosure. A singular network (a part tied to no benchmark), no redundancy or a bad
// length is reported through messages::Report_Error and gives the empty value.
AdjustmentOutcome<LevellingResult> Χωροσταθμικό1(const std::vector<std::string>& unknownCodes,
                                                 const std::vector<KnownHeight>& knownPoints,
                                                 const std::vector<LevellingObservation>& observations);

}  // namespace mthΣυνορθώσεις
