/*
 * Completes or corrects three angles so that they reach a given total. Close_Angles reads the
 * typed texts; with three numbers it hands them to shareMisclosure, with two it derives the third,
 * and with fewer it returns nothing. Derived and corrected angles pass through asKept, while the
 * closure text is rounded separately to the decimals of the given angles plus the added precision.
 */
#include "surveying/angle_closure.h"

#include "core/list_arithmetic.h"
#include "core/number_text.h"

#include <vector>

namespace angle_closure {

namespace {

const char* const kAngleNames[3] = {"α", "β", "γ"};

std::string angleLabel(std::size_t index) { return std::string("Γωνία ") + kAngleNames[index] + " : "; }

// The largest decimals of the given angles (their shortest text: 24.4200 counts two).
int givenDecimals(const std::vector<double>& given)
{
    std::vector<NestedValue> values;
    for (double angle : given)
        values.emplace_back(Value(angle));
    return mthΜαθηματικά::Μέγιστα_Δεκαδικά(values);
}

// A derived angle as the computation takes it: read back from its short form.
double asKept(double angle) { return number_text::Read_Number(Short_Number_Text(angle)).value_or(angle); }

ClosedAngles shareMisclosure(const std::array<double, 3>& given, double total, int decimals, bool listHeading)
{
    // With 60.01, 60 and 59.96 against 180 the misclosure is 0.03, so each angle gains 0.01 and
    // they become 60.02, 60.01 and 59.97.
    const double misclosure = total - given[0] - given[1] - given[2];
    ClosedAngles closed;
    std::array<double, 3> corrected{};
    for (std::size_t i = 0; i < 3; ++i) {
        corrected[i] = given[i] + misclosure / 3.0;
        closed.angles[i] = asKept(corrected[i]);
    }
    // Only the text is left out here: closed.angles already holds the corrected values, so even a
    // misclosure too small to show is shared out.
    if (number_text::Number_To_Text(misclosure, decimals) == "0")
        return closed;  // nothing worth showing at these decimals
    closed.closureText = "Διόρθωση κλεισίματος γωνιών : " + number_text::Number_To_Text(misclosure, decimals);
    if (listHeading)
        closed.closureText += "\nΔιορθωμένες γωνίες :";
    for (std::size_t i = 0; i < 3; ++i)
        closed.closureText += "\n" + angleLabel(i) + number_text::Number_To_Text(corrected[i], decimals);
    return closed;
}

}  // namespace

std::string Short_Number_Text(double value, int decimals)
{
    std::string text = number_text::Number_To_Text(value, decimals);
    // The sign is skipped when looking for the leading zero: "0.5" becomes " .5" and "-0.25"
    // becomes "-.25". A plain "0" has no point after it and stays " 0".
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (text.compare(digits, 2, "0.") == 0)
        text.erase(digits, 1);
    return negative ? text : " " + text;
}

std::optional<ClosedAngles> Close_Angles(const std::array<std::string, 3>& typed, double total, int addPrecision,
                                         bool listHeading)
{
    std::array<std::optional<double>, 3> given;
    for (std::size_t i = 0; i < 3; ++i)
        given[i] = number_text::Read_Number(typed[i]);

    if (given[0] && given[1] && given[2]) {
        const int decimals = givenDecimals({*given[0], *given[1], *given[2]}) + addPrecision;
        return shareMisclosure({*given[0], *given[1], *given[2]}, total, decimals, listHeading);
    }
    // Two given, in the order α β, α γ, β γ: the third is what the total leaves.
    for (std::size_t missing : {std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
        // Picks the two other indexes in rising order: missing 2 gives 0 and 1, missing 1 gives 0
        // and 2, missing 0 gives 1 and 2.
        const std::size_t first = missing == 0 ? 1 : 0;
        const std::size_t second = missing == 2 ? 1 : 2;
        if (!given[first] || !given[second])
            continue;
        const int decimals = givenDecimals({*given[first], *given[second]}) + addPrecision;
        const double derived = total - *given[first] - *given[second];
        ClosedAngles closed;
        closed.angles[first] = *given[first];
        closed.angles[second] = *given[second];
        // For 60 and 50 against 180 this keeps 70. The angle is kept without the rounding to
        // decimals that its text gets on the next line.
        closed.angles[missing] = asKept(derived);
        closed.closureText = angleLabel(missing) + Short_Number_Text(derived, decimals);
        return closed;
    }
    return std::nullopt;
}

}  // namespace angle_closure
