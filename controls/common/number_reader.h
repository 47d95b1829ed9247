#pragma once
// The controls' locale-free number reader and writer.
//
// Reading goes through the program's one number reader (number_reading), so that
// a box or a grid cell takes a text as a number exactly when a window or a file
// reader does: "." is the only decimal point whatever the locale; "inf", "nan",
// hexadecimal and a "," decimal separator are no numbers. Numbers are written in
// fixed notation ("0.00001", never "1e-05").

#include "controlcommon_export.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace number_reader {

// The longest leading number of a text: blanks before it are skipped; an
// optional sign, digits with at most one ".", and an exponent only when digits
// follow the "e". length counts the characters used, blanks included; a text
// that does not begin with a number gives value 0 and length 0.
struct LeadingNumber {
    double value = 0;
    qsizetype length = 0;
};
CONTROLCOMMON_EXPORT LeadingNumber readLeading(QStringView text);

// The whole text, leading and trailing blanks aside, as one number: an optional
// sign, digits with at most one "." (at least one digit), an optional exponent.
// Anything else, and a value too large for a double, gives nothing; a value too
// small for a double reads as 0.
CONTROLCOMMON_EXPORT std::optional<double> readNumber(QStringView text);

// A whole number within [minimum, maximum]; a text with a fraction, an exponent
// or a value out of range gives nothing.
CONTROLCOMMON_EXPORT std::optional<long long> readWhole(QStringView text, long long minimum, long long maximum);

// A double that holds a whole number, as a long long within [minimum, maximum];
// nothing outside that range, also where the range's ends are not exact doubles
// (2^63 - 1 becomes 2^63 as a double, which no long long holds).
std::optional<long long> wholeWithin(double whole, long long minimum, long long maximum);

// The count of digits typed right after the first "." (trailing zeros count).
CONTROLCOMMON_EXPORT int decimalsTyped(QStringView text);

// Shortest text that reads back to the same double, in fixed notation with "."
// and without a negative zero.
CONTROLCOMMON_EXPORT QString writeNumber(double value);

}  // namespace number_reader
