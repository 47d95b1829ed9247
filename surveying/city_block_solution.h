#pragma once
// The city-block solution, free of widgets: from the texts of the city-block window's
// four data tables to the street axes, the building lines, the block corners, the
// sides' bearings and lengths, the corrected plot frontages and the perimeter points.
//
//     city_block::Tables tables;            // the grids' cells, as typed
//     tables.kind = city_block::AxisIntersections;
//     tables.symbols = {{"S1", "V1"}, …, {"", ""}};   // the empty input row included
//     const city_block::Solution solution = city_block::Solve(tables);
//     switch (solution.outcome) { … }       // Refused / Stopped / Solved
//
// The block has n corners, one per row of the symbols table (its empty input row
// aside), given clockwise or anticlockwise. S(k) is the k-th axis intersection, A(k)
// the street axis from S(k) to S(k+1), B(k) its building line (A(k) moved by half the
// street's width towards the block), V(k) = B(k−1) ∩ B(k) the block corner, and side
// k runs from V(k) to V(k+1); index n + 1 is 1. The frontage table holds the m(k) + 1
// segments of side 1, then those of side 2, and so on.
//
// Numbers are read with "." as the decimal point and written by Number_To_Text; the
// angle unit, AddPrecision and CriticalAngle are the program's settings. Line breaks
// in the texts are "\n". Nothing here shows a message of its own: the one shown
// during a solution is the second fundamental problem's, for two coincident corners.

#include "core/core_context.h"
#include "core/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace city_block {

// The kinds of known data (the window's Είδος_Δεδομένων).
enum Kind : std::int16_t { AxisIntersections = 0, AxisEquations = 1 };

// The cells of the data tables, as typed.
struct Tables {
    std::int16_t kind = AxisIntersections;
    // Every row of grdΣύμβολα, the empty input row at the end included: the axis
    // intersection's code, the corner's code.
    std::vector<std::array<std::string, 2>> symbols;
    // grdΑξονες, columns 2, 3 and 4: X and Y of S(k), or a, b and the form ("0" for
    // y = a·x + b, "1" for x = a·y + b) of A(k). The form is read with kind 1 only.
    std::vector<std::array<std::string, 3>> axes;
    // grdΠλάτη, columns 2 and 3: the street's width and m(k).
    std::vector<std::array<std::string, 2>> streets;
    // grdΑποστάσεις, column 2: the typed frontages.
    std::vector<std::string> frontages;
};

// A message for the program's message box: "title|text" and its type.
struct Message {
    std::string labels;
    int type = 5;
    friend bool operator==(const Message&, const Message&) = default;
};

enum class Outcome {
    Refused,  // a check failed before anything was computed: show `message` on the data tab
    Stopped,  // the computation stopped part-way: show what it reached, the block is not solved
    Solved,
};

struct Solution {
    Outcome outcome = Outcome::Refused;
    // Refused: the failed check's message. Stopped: the parallel sides' message, or
    // none when the second fundamental problem has already told the user.
    std::optional<Message> message;
    std::int16_t decimals = 0;      // of coordinates, lengths, constants b and corrections
    std::string caption;            // of the solution's first pane
    std::string axesText;           // txtOutput(0): the axes (kind 0) or intersections (kind 1)
    std::string sidesText;          // txtOutput(1): building lines, bearings and lengths
    std::vector<PointRecord> intersections;  // S(1) … S(n), (0, 0) where not reached
    std::vector<PointRecord> corners;        // V(1) … V(n), (0, 0) where not reached
    // grdPoints: V(2) … V(n), V(1), then the perimeter points numbered 1, 2, …: code, X, Y.
    std::vector<std::array<std::string, 3>> points;
    // grdΑποστάσεις column 3, one per frontage row (Solved only).
    std::vector<std::string> corrections;
};

// Checks the tables and solves the block.
Solution Solve(const Tables& tables, const CoreContext& context);

// The number of perimeter points that a count cell holds: a whole number of at least
// 0 (values above 10⁹ count as 10⁹, far more than a table holds); none for anything
// else (empty, not a number, negative, fractional).
std::optional<std::int32_t> Point_Count(const std::string& text);

// The check messages, in the order the checks are made.
namespace messages_of_checks {
extern const Message kTooFewCorners;
extern const Message kCornerCodes;
extern const Message kAxisCodes;
extern const Message kTablesOutOfStep;
extern const Message kCoordinates;  // kind 0
extern const Message kCoefficients; // kind 1
extern const Message kForms;
extern const Message kWidths;
extern const Message kCounts;
extern const Message kCountsNotWhole;
extern const Message kSegmentsOutOfStep;
extern const Message kFrontages;
// A side whose frontages add up to 0, named by its corners.
Message Zero_Frontages(const std::string& from, const std::string& to);
// Two consecutive building lines (or, kind 1, axes) parallel.
extern const Message kParallelSides;
}  // namespace messages_of_checks

}  // namespace city_block
