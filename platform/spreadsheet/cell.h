#pragma once
// A cell of a sheet (a value and its format) and the addresses of cells and ranges.

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace workbook {

// Colours are kept as spreadsheet colour numbers: red + 256·green + 65536·blue.
using ColourNumber = std::uint32_t;
inline constexpr ColourNumber kWhite = 0xFFFFFF;

enum class HAlign : std::uint8_t { General, Left, Centre, Right };

struct CellFormat {
    bool bold = false;
    bool italic = false;
    bool bottomBorder = false;  // continuous line on the cell's bottom edge
    HAlign align = HAlign::General;
    std::optional<ColourNumber> fontColour;  // none: the automatic (black) text colour
    std::optional<ColourNumber> fillColour;  // none: no fill
    // A number shows this many decimals ("0.000" shows three, "1.73" as "1.730");
    // none: as many as it needs. At most kMaxDecimals.
    std::optional<std::uint8_t> decimals;

    bool operator==(const CellFormat&) const = default;
    bool isDefault() const { return *this == CellFormat{}; }
    // The fill colour as a spreadsheet reports it: white for a cell without fill.
    ColourNumber fillOrWhite() const { return fillColour.value_or(kWhite); }
    // The text is in its fill's colour (white without fill), as a report's hidden
    // time and date are written: it cannot be seen.
    bool hidesText() const { return fontColour == fillOrWhite(); }
};

using CellValue = std::variant<std::monostate, double, QString>;

struct Cell {
    CellValue value;
    CellFormat format;
    bool hasValue() const { return !std::holds_alternative<std::monostate>(value); }
    bool isBlank() const { return !hasValue() && format.isDefault(); }
};

// One-based, inclusive.
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    bool contains(int row, int col) const
    {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool operator==(const CellRange&) const = default;
};

struct CellAddress {
    int row = 1;
    int col = 1;
    bool operator==(const CellAddress&) const = default;
};

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;
inline constexpr double kDefaultColumnWidth = 8.43;  // characters
inline constexpr int kMaxTextLength = 32767;         // characters a cell can keep in a file
inline constexpr int kMaxDecimals = 30;              // decimals a number format can show

inline bool isValidAddress(int row, int col)
{
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}

}  // namespace workbook
