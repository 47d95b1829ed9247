#pragma once
// The angle step that the forward intersection and the three-point resection share:
// three observed angles that must add up to a known total (the half circle of a
// triangle, the full circle round a station), of which the user gives two or three.
//
// Three angles: their misclosure against the total is shared out equally, one third
// to each. Two angles: the third is the total less the two. The angles that the
// computation then takes, and the text of the closure box, come back; none when
// fewer than two angles are numbers.
//
// Derived angles are kept in the short number form (short_number_text below) and
// read back from it, so a computation uses them as the window shows them.

#include <array>
#include <optional>
#include <string>

namespace angle_closure {

// The short number form of a derived angle: the number as Number_To_Text writes it
// (rounded to `decimals` unless that is negative; at most 15 significant digits, "."
// as the decimal point, no trailing zeros), without the "0" before the point of a
// value between −1 and 1, and with a leading blank before a value that is not
// negative: " 70", " .5", "-20", "-.25".
std::string Short_Number_Text(double value, int decimals = -1);

struct ClosedAngles {
    // α, β, γ as the computation takes them.
    std::array<double, 3> angles{};
    // The closure box's lines (joined with "\n"); empty when there is nothing to show.
    std::string closureText;
};

// Texts of α, β and γ as typed; `total` the sum they must reach; `addPrecision`
// the decimals added to those of the given angles for the closure box's numbers;
// `listHeading` adds the line "Διορθωμένες γωνίες :" above the corrected angles.
std::optional<ClosedAngles> Close_Angles(const std::array<std::string, 3>& typed, double total, int addPrecision,
                                         bool listHeading);

}  // namespace angle_closure
