#pragma once
// The style table of an .ods package: the cell, column, row and table styles of
// styles.xml and content.xml with the number formats they name, followed through
// their parents and resolved into the workbook's cell formats. What a format holds
// that the workbook cannot keep is noted where a cell uses it.

#include "platform/spreadsheet/workbook_readers.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workbook {
class XmlScanner;
}

namespace workbook::reading {

// A border line as far as the workbook is concerned.
enum class BorderLine : std::uint8_t { Unset, None, ThinBlack, Other };

enum class TextAlign : std::uint8_t { Unset, Left, Centre, Right, Other };

// What one style of a cell, column, row or table sets itself, reduced to what the
// workbook shows, keeps or notes; a property left empty comes from the style's
// parent. Font names and sizes are kept as hashes: they are only compared.
struct OdsStyle {
    std::string parent;
    std::optional<bool> bold, italic, underlined, struckThrough, raised;
    std::optional<std::size_t> fontName, fontSize;
    std::optional<std::optional<ColourNumber>> colour, background;  // inner nothing: no #rrggbb colour
    std::optional<BorderLine> border, borderBottom, borderTop, borderLeft, borderRight, diagonalUp, diagonalDown;
    std::optional<bool> alignedByValue;
    std::optional<TextAlign> align;
    std::optional<bool> verticalAligned, wrapped, shrunk, rotated, indented;
    std::optional<std::string> dataStyle;  // the name of its number format
    std::optional<double> columnWidth;  // inches; NaN when unreadable
    std::optional<bool> fixedRowHeight, hidden, tabColour, rightToLeft;
};

// A number format (data style) as far as the workbook is concerned: the plain number,
// a fixed count of decimals ("0", "0.000"), or one the workbook does not keep.
struct DataStyle {
    enum Kind : std::uint8_t { Plain, Decimals, Other } kind = Other;
    int decimals = 0;
};

class OdsStyles {
public:
    // Reads the styles of a part: common and automatic cell styles, column, row and
    // table styles. Throws PackageError past the bounds on styles.
    void read(XmlScanner& x);

    // A property of a style of a family, following its parents; nothing when none sets it.
    template <typename T>
    std::optional<T> property(const char family, const std::string& name, std::optional<T> OdsStyle::*field) const
    {
        const OdsStyle* style = find(family, name);
        for (int depth = 0; depth < 32 && style; ++depth) {
            if (style->*field)
                return style->*field;
            style = style->parent.empty() ? nullptr : find(family, style->parent);
        }
        return std::nullopt;
    }

    // The cell format of a cell style, and what it cannot keep (once per style).
    const std::pair<CellFormat, std::vector<QString>>& cellFormat(const std::string& name);

private:
    OdsStyle* startStyle(const XmlScanner& x, bool isDefault);
    static std::size_t namesSize(const std::string& key, const OdsStyle& style);
    void countNewStyle() const;
    void countNameBytes(std::size_t bytes);

    // A number format of the file, by its name; a format given again replaces the first.
    void readDataStyle(XmlScanner& x, std::string_view element);

    // The number format a cell style names: none or the suite's plain number is the
    // plain number; a name the file does not define is a format the workbook cannot show.
    DataStyle dataStyle(const std::string& name) const;
    const OdsStyle* find(char family, const std::string& name) const;

    // The style whose font the document's cells have when they name none.
    const std::string& documentCellStyle() const;
    std::pair<CellFormat, std::vector<QString>> buildCellFormat(const std::string& name) const;

    std::unordered_map<std::string, OdsStyle> styles_;  // by family code and name
    std::unordered_map<std::string, DataStyle> dataStyles_;  // by name
    std::size_t nameBytes_ = 0;
    std::unordered_map<const OdsStyle*, std::pair<CellFormat, std::vector<QString>>> cellFormats_;
};

}  // namespace workbook::reading
