#pragma once
// For the workbook benchmarks: a surveyor's point list (code, X, Y, H) of any length.

#include "platform/spreadsheet/workbook.h"

#include <QString>

namespace workbook_benchmarks {

// Rows 1 to `rows` of the sheet get a point each: a code and three coordinates.
inline void fillPointRows(workbook::Sheet& sheet, int rows)
{
    for (int i = 1; i <= rows; ++i) {
        sheet.setValue(i, 1, QStringLiteral("Σ%1").arg(i));
        sheet.setValue(i, 2, 450000.0 + i * 0.125);
        sheet.setValue(i, 3, 4200000.0 - i * 0.375);
        sheet.setValue(i, 4, 100.0 + (i % 1000) * 0.001);
    }
}

}  // namespace workbook_benchmarks
