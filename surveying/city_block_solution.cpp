/*
 * Turns the tables typed for a city block into building-line corners, corrected frontages and
 * perimeter points. Solve first runs check, which validates the cells and fills Data with their
 * numbers; tables that fail are not computed. Solver then works in a fixed order, because later
 * steps read what earlier ones stored: axes and intersections, building lines, corners, side
 * bearings and lengths, scaled frontages, and points along the sides. Sides and corners count from
 * 0 and wrap round, so the last side ends at corner 0.
 */
#include "surveying/city_block_solution.h"

#include "core/fundamentals.h"
#include "core/intersections.h"
#include "core/lines.h"
#include "core/list_arithmetic.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace city_block {

namespace messages_of_checks {
const Message kTooFewCorners{"Δεν τελειώσατε ακόμα !|Χρειάζονται τουλάχιστον τρεις πλευρές (τρεις κορυφές) για "
                             "την ζαρμέτη του τετραγώνου",
                             5};
const Message kCornerCodes{"Συμπληρώστε τους κωδικούς των κορυφών του οικοδομικού τετραγώνου.|Οι κωδικοί αυτοί "
                           "είναι απαραίτητοι για την αντιστοίχιση με τις πλευρές.",
                           7};
const Message kAxisCodes{"Συμπληρώστε τους κωδικούς των αξονοδιασταυρώσεων.|Οι κωδικοί αυτοί είναι απαραίτητοι "
                         "για την αντιστοίχιση με τους άξονες των δρόμων.",
                         7};
const Message kTablesOutOfStep{"Οι πίνακες δεν αντιστοιχούν στα σύμβολα.|Οι πίνακες 2 και 3 πρέπει να έχουν μία "
                               "γραμμή για κάθε γραμμή του πίνακα 1. Διορθώστε ένα σύμβολο για να ξαναγίνουν οι "
                               "γραμμές τους.",
                               5};
const Message kCoordinates{"Συμπληρώστε τις συντεταγμένες των σημείων.", 6};
const Message kCoefficients{"Συμπληρώστε τους συντελεστές των ευθειών.", 6};
const Message kForms{"Παρακαλώ συμπληρώστε τους τύπους των ευθειών.|0 : y=ax+b\r\n1 : x=ay+b", 5};
const Message kWidths{"Δεν συμπληρώθηκαν τα πλάτη των δρόμων.|Είναι απαραίτητα για την παράλληλη μεταφορά των "
                      "αξόνων στις ρυμοτομικές γραμμές.",
                      5};
const Message kCounts{"Δεν συμπληρώθηκαν οι αριθμοί περιμετρικών σημείων ανά πλευρά.|Πόσες κορυφές έχει ανά πλευρά "
                      "το οικοδομικό σας τετράγωνο (χωρίς τις κορυφές του) ;",
                      3};
const Message kCountsNotWhole{"Λάθος αριθμός περιμετρικών σημείων.|Ο αριθμός των περιμετρικών σημείων κάθε πλευράς "
                              "πρέπει να είναι ακέραιος, 0 ή μεγαλύτερος.",
                              5};
const Message kSegmentsOutOfStep{"Οι πλευρές οικοπέδων δεν αντιστοιχούν στους αριθμούς σημείων.|Ο πίνακας 4 πρέπει "
                                 "να έχει, για κάθε πλευρά του τετραγώνου, μία γραμμή περισσότερη από τα σημεία "
                                 "της. Διορθώστε έναν αριθμό σημείων για να ξαναγίνουν οι γραμμές του.",
                                 5};
const Message kFrontages{"Ελλειπή δεδομένα !|Δεν σημπληρώθηκαν όλα τα μήκη των περιμετρικών πλευρών των "
                         "οικοπέδων.",
                         6};
const Message kParallelSides{"Δύο συνεχόμενες πλευρές του τετραγώνου είναι παράλληλες!!!", 3};

// Built when needed, unlike the constant messages above, because it names the two corners of the
// side at fault.
Message Zero_Frontages(const std::string& from, const std::string& to)
{
    return {"Μηδενικά μήκη πλευρών οικοπέδων.|Τα μήκη των πλευρών οικοπέδων στην πλευρά " + from + " " + to +
                " του τετραγώνου έχουν άθροισμα 0 και δεν μπορούν να διορθωθούν.",
            5};
}
}  // namespace messages_of_checks

namespace {

using namespace messages_of_checks;

const std::string kUnderline(33, '_');

std::string text(double value, int decimals) { return number_text::Number_To_Text(value, decimals); }

// What the checks read, in numbers.
struct Data {
    // Number of corners, which is also the number of sides, axes and streets.
    std::size_t n = 0;
    std::vector<std::array<double, 2>> axisValues;  // X, Y or a, b
    std::vector<std::int32_t> axisForms;             // kind 1
    std::vector<double> widths;
    std::vector<std::int32_t> counts;
    std::vector<double> frontages;
    // Side k owns counts[k] + 1 consecutive rows from here. Counts of 2, 0 and 3 give first rows
    // 0, 3 and 4, and 8 rows in all.
    std::vector<std::size_t> firstSegment;  // each side's first row of the frontage table
    std::int16_t decimals = 0;
};

// Raises the running maximum, so the most precise input seen decides the decimals of the results.
void countDecimals(std::int16_t& decimals, double value)
{
    decimals = std::max(decimals, mthΜαθηματικά::decimalsOf(Value(value)));
}

// The checks, in order; the first that fails gives its message. A cell that holds
// no number fails as an empty one does.
std::optional<Message> check(const Tables& tables, Data& data)
{
    // The symbols table has one row more than the block has corners, and that last row is left out
    // of the checks: four rows make the smallest block, with n = 3.
    if (tables.symbols.size() < 4)
        return kTooFewCorners;
    const std::size_t n = tables.symbols.size() - 1;
    data.n = n;
    for (std::size_t k = 0; k < n; ++k) {
        if (tables.symbols[k][1].empty())
            return kCornerCodes;
        if (tables.symbols[k][0].empty())
            return kAxisCodes;
    }
    // Later steps index these tables with the same k as the symbols, so their sizes must agree
    // before any row is used.
    if (tables.axes.size() != n || tables.streets.size() != n)
        return kTablesOutOfStep;

    const bool equations = tables.kind == AxisEquations;
    for (const auto& row : tables.axes) {
        const auto first = number_text::Read_Number(row[0]);
        const auto second = number_text::Read_Number(row[1]);
        if (!first || !second)
            return equations ? kCoefficients : kCoordinates;
        // The form is compared as text, not as a number: "0.0" is refused although it reads as
        // zero.
        if (equations && row[2] != "0" && row[2] != "1")
            return kForms;
        data.axisValues.push_back({*first, *second});
        data.axisForms.push_back(equations && row[2] == "0" ? 0 : 1);
        // For equations the first value is the slope, whose decimals do not count towards those of
        // the results. Both coordinates of an intersection do count.
        if (!equations)
            countDecimals(data.decimals, *first);
        countDecimals(data.decimals, *second);
    }

    std::int64_t segments = 0;
    for (const auto& row : tables.streets) {
        const auto width = number_text::Read_Number(row[0]);
        if (!width)
            return kWidths;
        // Separates a cell that holds no number from one whose number cannot be a count, such as
        // 2.5 or -1, as the two get different messages.
        if (!number_text::Is_Number(row[1]))
            return kCounts;
        const auto count = Point_Count(row[1]);
        if (!count)
            return kCountsNotWhole;
        data.widths.push_back(*width);
        data.counts.push_back(*count);
        countDecimals(data.decimals, *width);
        // Must be stored before the side's own rows are added, so that it points at the first of
        // them.
        data.firstSegment.push_back(static_cast<std::size_t>(segments));
        segments += static_cast<std::int64_t>(*count) + 1;
    }
    // The frontage loops index by firstSegment and counts, so a table of any other length would be
    // read out of range or paired with the wrong sides. The total is kept in 64 bits because a
    // single count may be as large as 1e9.
    if (segments != static_cast<std::int64_t>(tables.frontages.size()))
        return kSegmentsOutOfStep;

    for (const std::string& cell : tables.frontages) {
        const auto frontage = number_text::Read_Number(cell);
        if (!frontage)
            return kFrontages;
        data.frontages.push_back(*frontage);
        countDecimals(data.decimals, *frontage);
    }
    // correctFrontages divides by this sum, so a side whose frontages add up to exactly 0 is
    // refused here. Single frontages of 0 pass.
    for (std::size_t k = 0; k < n; ++k) {
        double sum = 0;
        for (std::int32_t j = 0; j <= data.counts[k]; ++j)
            sum += data.frontages[data.firstSegment[k] + static_cast<std::size_t>(j)];
        if (sum == 0.0)
            return Zero_Frontages(tables.symbols[k][1], tables.symbols[(k + 1) % n][1]);
    }
    return std::nullopt;
}

// Twice the signed area of the polygon, taken about its first vertex so that large
// grid coordinates keep their precision: positive when the vertices run anticlockwise.
double twiceSignedArea(const std::vector<PointRecord>& vertices)
{
    const PointRecord& origin = vertices.front();
    double sum = 0;
    // Adds up the triangles that fan out from the first vertex. The square (0,0), (10,0), (10,10),
    // (0,10) gives 100 + 100 = 200, and the same vertices in reverse order give -200.
    for (std::size_t k = 1; k + 1 < vertices.size(); ++k) {
        const double x1 = vertices[k].X - origin.X, y1 = vertices[k].Y - origin.Y;
        const double x2 = vertices[k + 1].X - origin.X, y2 = vertices[k + 1].Y - origin.Y;
        sum += x1 * y2 - x2 * y1;
    }
    return sum;
}

// A distance that cannot be computed counts as 0, so the comparisons in buildingLine always have a
// number.
double distanceOr0(const LineRecord& line, const PointRecord& point)
{
    return mthΓεωμετρία::Απόσταση_Σημείου_Ευθείας(line, point).value_or(0.0);
}

// The building line of the street on the axis from S(k) to S(k+1): the axis moved by
// half the street's width towards the block. The block's side of the axis follows
// from the polygon's sense of rotation (its interior lies left of each axis when the
// intersections run anticlockwise, right when clockwise), which holds for blocks
// that are not convex too. For a polygon without area or an axis of no length it is
// the candidate nearer to all intersections in sum.
LineRecord buildingLine(const LineRecord& axis, double halfWidth, const PointRecord& from, const PointRecord& to,
                        double twiceArea, const std::vector<PointRecord>& intersections)
{
    // Takes both parallels as candidates. The choice below measures distances, so it does not
    // depend on which side either one lies.
    const LineRecord P = mthΓεωμετρία::Παράλληλη_Σε_Απόσταση(axis, halfWidth, 0);
    const LineRecord Q = mthΓεωμετρία::Παράλληλη_Σε_Απόσταση(axis, halfWidth, 1);
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    const double length = std::hypot(dx, dy);
    // Guards the division by length, and leaves cases where the sense of rotation or the axis
    // direction is unusable to the sums further down.
    if (twiceArea != 0.0 && std::isfinite(twiceArea) && length > 0.0 && std::isfinite(length)) {
        // A point at the half width from the axis's middle, on the block's side.
        const double sense = twiceArea > 0 ? 1.0 : -1.0;
        const double reach = std::fabs(halfWidth) / length;
        // (-dy, dx) points left of the axis, and reach scales it to the half width. For an axis
        // from (0,0) to (100,0) and a half width of 5, reach is 0.05 and the point is (50, 5) in
        // an anticlockwise block, (50, -5) in a clockwise one.
        const PointRecord inside{(from.X + to.X) / 2 - sense * dy * reach, (from.Y + to.Y) / 2 + sense * dx * reach,
                                 ""};
        // The right candidate passes through the point just built, so its distance is about 0 and
        // the other's about the full width. On a tie P is taken.
        return distanceOr0(Q, inside) < distanceOr0(P, inside) ? Q : P;
    }
    double sumP = 0, sumQ = 0;
    for (const PointRecord& S : intersections) {
        sumP += distanceOr0(P, S);
        sumQ += distanceOr0(Q, S);
    }
    return sumP > sumQ ? Q : P;
}

// Carries one solution through its steps. It keeps references to the tables, data and context,
// which must outlive it, and run is meant for a single call, since the steps append to the texts
// and the point list.
class Solver {
public:
    Solver(const Tables& tables, const Data& data, const CoreContext& context)
        : tables_(tables), data_(data), context_(context), n_(data.n)
    {
    }

    Solution run()
    {
        // Set before any step, because the texts of all steps are written with these decimals.
        solution_.decimals = static_cast<std::int16_t>(data_.decimals + context_.AddPrecision);
        solution_.intersections.assign(n_, PointRecord{});
        solution_.corners.assign(n_, PointRecord{});
        // The outcome stays Stopped until the last step is done, so an early return needs to set
        // only the message and still carries the results found so far.
        solution_.outcome = Outcome::Stopped;
        if (!formAxes())
            return stop(kParallelSides);
        formBuildingLines();
        if (!formCorners())
            return stop(kParallelSides);
        if (!measureSides())
            return stop(std::nullopt);  // the coincident corners have been told
        correctFrontages();
        placePerimeterPoints();
        solution_.outcome = Outcome::Solved;
        return solution_;
    }

private:
    // The index wraps round, so callers can pass k + 1 for the last side and get the first code.
    const std::string& axisCode(std::size_t k) const { return tables_.symbols[k % n_][0]; }
    const std::string& cornerCode(std::size_t k) const { return tables_.symbols[k % n_][1]; }
    int decimals() const { return solution_.decimals; }

    Solution stop(std::optional<Message> message)
    {
        solution_.message = std::move(message);
        return solution_;
    }

    std::string coordinates(const PointRecord& point) const
    {
        return text(point.X, decimals()) + " , " + text(point.Y, decimals());
    }

    // Step 4: the axes and their intersections. False when two consecutive axes
    // given by their equations are parallel.
    bool formAxes()
    {
        axes_.resize(n_);
        if (tables_.kind != AxisEquations) {
            solution_.caption = "Εξισώσεις Αξόνων";
            for (std::size_t k = 0; k < n_; ++k)
                solution_.intersections[k] = {data_.axisValues[k][0], data_.axisValues[k][1], ""};
            for (std::size_t k = 0; k < n_; ++k) {
                // Axis k runs from intersection k to k + 1, and the last one closes the block back
                // to intersection 0. The other branch keeps the same numbering.
                axes_[k] = mthΓεωμετρία::Ευθεία_Δύο_Σημείων(solution_.intersections[k],
                                                            solution_.intersections[(k + 1) % n_], context_);
                if (k > 0)
                    solution_.axesText += '\n';
                solution_.axesText += axisCode(k) + " " + axisCode(k + 1) + "\t: " +
                                      mthΓεωμετρία::Εξίσωση_Ευθείας(axes_[k], solution_.decimals, context_);
            }
            return true;
        }
        solution_.caption = "Αξονοδιασταυρώσεις";
        for (std::size_t k = 0; k < n_; ++k)
            axes_[k] = {data_.axisValues[k][0], data_.axisValues[k][1], data_.axisForms[k]};
        for (std::size_t k = 0; k < n_; ++k) {
            // Intersection k lies where axis k - 1 meets axis k. Adding n_ before subtracting
            // keeps the unsigned index from going below zero: with four axes, k = 0 pairs axes 3
            // and 0.
            const auto S = mthΓεωμετρία::Τομή_Ευθειών(axes_[(k + n_ - 1) % n_], axes_[k]);
            if (!S)
                return false;
            solution_.intersections[k] = *S;
            solution_.axesText += axisCode(k) + "\t: " + coordinates(*S) + "\n";
        }
        return true;
    }

    // Step 5.
    void formBuildingLines()
    {
        // Needs the intersections complete, which is why formAxes must have succeeded first.
        const double twiceArea = twiceSignedArea(solution_.intersections);
        lines_.resize(n_);
        for (std::size_t k = 0; k < n_; ++k) {
            // The width is that of the whole street, so a 10 m street moves its axis by 5 m.
            lines_[k] = buildingLine(axes_[k], data_.widths[k] / 2, solution_.intersections[k],
                                     solution_.intersections[(k + 1) % n_], twiceArea, solution_.intersections);
            solution_.sidesText += cornerCode(k) + " " + cornerCode(k + 1) + "\t: " +
                                   mthΓεωμετρία::Εξίσωση_Ευθείας(lines_[k], solution_.decimals, context_) + "\n";
        }
    }

    // Step 6: V(2) … V(n), then V(1). False at the first two parallel building lines,
    // the corners found before it listed.
    bool formCorners()
    {
        for (std::size_t i = 1; i <= n_; ++i) {
            // With n_ = 4 the values of k are 1, 2, 3, 0. The point list takes its rows in this
            // order, while corners stays indexed by k.
            const std::size_t k = i % n_;
            const auto V = mthΓεωμετρία::Τομή_Ευθειών(lines_[(k + n_ - 1) % n_], lines_[k]);
            if (!V)
                return false;
            solution_.corners[k] = *V;
            solution_.points.push_back({cornerCode(k), text(V->X, decimals()), text(V->Y, decimals())});
        }
        return true;
    }

    // Step 7. False at two coincident consecutive corners, after the second
    // fundamental problem's own message.
    bool measureSides()
    {
        solution_.sidesText += kUnderline + "\nΑζιμούθια , Μήκη\n";
        bearings_.resize(n_);
        lengths_.resize(n_);
        for (std::size_t k = 0; k < n_; ++k) {
            const auto side = mthΤοπογραφία::Β_Θεμελιώδες(solution_.corners[k], solution_.corners[(k + 1) % n_],
                                                          mthΤοπογραφία::BearingAndDistance, context_);
            if (!side.bearing || !side.distance)
                return false;
            // The unrounded values are stored for the later steps; rounding affects only the text
            // below, where bearings get 5 decimals whatever the input had.
            bearings_[k] = *side.bearing;
            lengths_[k] = *side.distance;
            solution_.sidesText += cornerCode(k) + " " + cornerCode(k + 1) + "\t: " + text(*side.bearing, 5) +
                                   " , " + text(*side.distance, decimals()) + "\n";
        }
        return true;
    }

    // Step 8: each frontage scaled so that the side's frontages add up to its length;
    // the correction column shows the side's misclosure shared equally.
    void correctFrontages()
    {
        corrected_.resize(data_.frontages.size());
        solution_.corrections.resize(data_.frontages.size());
        for (std::size_t k = 0; k < n_; ++k) {
            const std::size_t first = data_.firstSegment[k];
            const std::size_t count = static_cast<std::size_t>(data_.counts[k]) + 1;
            double sum = 0;
            for (std::size_t j = 0; j < count; ++j)
                sum += data_.frontages[first + j];
            const double misclosure = lengths_[k] - sum;
            const std::string share = text(misclosure / static_cast<double>(count), decimals());
            for (std::size_t j = 0; j < count; ++j) {
                // Two frontages of 10 and 20 on a side 30.3 long become 10.1 and 20.2, while the
                // correction column shows 0.15 for both. The corrected values, not the shown
                // shares, place the points. The sum cannot be 0 here, as check has refused that.
                corrected_[first + j] = data_.frontages[first + j] * lengths_[k] / sum;
                solution_.corrections[first + j] = share;
            }
        }
    }

    // Step 9: the perimeter points along each side, numbered across the sides.
    void placePerimeterPoints()
    {
        // Declared outside the loop over the sides so that numbering runs on: sides with 2 and 3
        // points give 1 to 5.
        std::int64_t number = 0;
        for (std::size_t k = 0; k < n_; ++k) {
            PointRecord P = solution_.corners[k];
            for (std::int32_t j = 0; j < data_.counts[k]; ++j) {
                // Each point is laid off from the one before it, in full precision, starting at
                // the side's corner. The loop stops before the side's last frontage, which ends at
                // the next corner, already in the list.
                P = mthΤοπογραφία::Α_Θεμελιώδες(P, bearings_[k], corrected_[data_.firstSegment[k] + j], context_);
                solution_.points.push_back(
                    {std::to_string(++number), text(P.X, decimals()), text(P.Y, decimals())});
            }
        }
    }

    const Tables& tables_;
    // Refers to the Data local to Solve, so a Solver must not be kept beyond that call.
    const Data& data_;
    const CoreContext& context_;
    const std::size_t n_;
    Solution solution_;
    std::vector<LineRecord> axes_;
    std::vector<LineRecord> lines_;
    std::vector<double> bearings_;
    std::vector<double> lengths_;
    std::vector<double> corrected_;
};

}  // namespace

// Reads a cell as a count of points. "3.0" is accepted as 3, 0 is allowed, and negative,
// fractional or unreadable cells give nothing.
std::optional<std::int32_t> Point_Count(const std::string& cell)
{
    const auto value = number_text::Read_Number(cell);
    if (!value || *value < 0 || std::floor(*value) != *value)
        return std::nullopt;
    // Far more than any table holds, and room to count the segments in 32 bits.
    constexpr double kMost = 1e9;
    // Capping before the cast matters, since converting a double too large for 32 bits is
    // undefined. A capped count then fails the comparison with the frontage rows.
    return static_cast<std::int32_t>(std::min(*value, kMost));
}

Solution Solve(const Tables& tables, const CoreContext& context)
{
    Data data;
    if (auto refusal = check(tables, data)) {
        // A refused solution is a fresh one that carries only the message, so no half-read data
        // reaches the caller.
        Solution refused;
        refused.message = std::move(refusal);
        return refused;
    }
    // The solution is returned by value, so nothing in it depends on data or the Solver, which end
    // here.
    return Solver(tables, data, context).run();
}

}  // namespace city_block
