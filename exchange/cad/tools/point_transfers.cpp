/*
 * Converts between sheet rows and point records in both directions. Read_Sheet_Points walks the
 * rows below the header and sorts them into usable points and skipped row numbers, which Row_List
 * can turn into text for a message. Row_Of_Marked_Point goes the other way, from a drawing entity
 * to the values of one row.
 */
#include "exchange/cad/tools/point_transfers.h"

#include "core/number_text.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/entities.h"
#include "platform/spreadsheet/workbook.h"

#include <optional>

namespace cad_tools {
namespace {

constexpr int kCodeColumn = 1;
constexpr int kFirstPointRow = 2;

// A number cell, or a text cell holding a number; nothing for anything else. An
// empty cell gives the value for empty cells.
std::optional<double> cellNumber(const workbook::Sheet& sheet, int row, int col, std::optional<double> whenEmpty)
{
    const workbook::CellValue value = sheet.value(row, col);
    if (const double* number = std::get_if<double>(&value))
        return *number;
    if (const QString* text = std::get_if<QString>(&value)) {
        // Text made only of blanks counts as empty, so it takes the same default as an empty cell.
        if (text->trimmed().isEmpty())
            return whenEmpty;
        return number_text::Read_Number(text->toStdString());
    }
    return whenEmpty;
}

double rounded(double value, int decimals)
{
    // Rounds by writing the number as text and reading it back, so the result equals what that
    // text shows. If the text cannot be read, the unrounded value stays.
    return number_text::Read_Number(number_text::Number_To_Text(value, decimals)).value_or(value);
}

}  // namespace

SheetPoints Read_Sheet_Points(const workbook::Sheet& sheet)
{
    SheetPoints result;
    // The code column alone sets the end: coordinates below the last code are not read.
    result.lastRow = sheet.lastFilledRow(kCodeColumn);
    for (int row = kFirstPointRow; row <= result.lastRow; ++row) {
        const auto x = cellNumber(sheet, row, 2, std::nullopt);
        const auto y = cellNumber(sheet, row, 3, std::nullopt);
        // Only the height has a default; an empty X or Y gives nothing and the row is skipped
        // below.
        const auto z = cellNumber(sheet, row, 4, 0.0);
        if (!x || !y || !z) {
            result.skippedRows.push_back(row);
            continue;
        }
        result.points.push_back({row, sheet.text(row, kCodeColumn).toStdString(), *x, *y, *z});
    }
    return result;
}

SheetPoint Row_Of_Marked_Point(const cad::Entity& entity, int decimals)
{
    cad::Point3 at;
    // The row number stays 0, since the entity has no place in the sheet yet.
    SheetPoint row;
    if (entity.kind() == cad::EntityKind::Point) {
        at = static_cast<const cad::PointEntity&>(entity).coordinates();
    } else if (entity.kind() == cad::EntityKind::BlockReference) {
        at = static_cast<const cad::BlockReference&>(entity).insertionPoint();
        row.code = ΕντολέςACAD::ACAD_Point_Block_Code(entity);
    }
    row.x = rounded(at.x, decimals);
    row.y = rounded(at.y, decimals);
    row.z = rounded(at.z, decimals);
    return row;
}

std::string Row_List(const std::vector<int>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last entry is joined by the Greek "and", earlier ones by commas: {4, 8} gives "4 και
        // 8", a single row just its number, an empty list an empty text.
        if (i > 0)
            text += i + 1 == rows.size() ? " και " : ", ";
        text += std::to_string(rows[i]);
    }
    return text;
}

}  // namespace cad_tools
