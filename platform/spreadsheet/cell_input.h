#pragma once
// What the spreadsheet makes of a typed or pasted text: a number or a text.

#include "platform/spreadsheet/workbook.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace workbook {

// A whole text that reads as a finite number: first with "." as decimal point
// (sign, digits, fraction, exponent; no group separators, no "inf" or "nan"), then,
// when a locale is given, in that locale's form with its group separators.
std::optional<double> parseCellNumber(const QString& text, const QLocale* locale);

// The cell value for a typed text: nothing for "", a number when it reads as one,
// otherwise the text as typed.
CellValue valueFromInput(const QString& text, const QLocale* locale);

// How the window shows a value: numbers in the locale's form without group
// separators (as a spreadsheet shows them), with the format's decimals when it has
// them, texts as they stand.
QString displayText(const CellValue& value, const QLocale& locale, const CellFormat& format = {});

// A number as shown in a column of limited width: the whole displayText when it
// fits, else rounded to as many decimals as fit, else as many "#" as fit (at least
// one): never cut. fits tells whether a text fits the column.
QString fittedNumberText(double value, const QLocale& locale, const std::function<bool(const QString&)>& fits,
                         const CellFormat& format = {});

}  // namespace workbook
