#pragma once
// The style table of an .xlsx package: the cell formats of its styles part with the
// fonts, fills, borders, number formats and palette they name, resolved into the
// workbook's cell formats. What a format holds that the workbook cannot keep is
// noted where a cell uses it.

#include "platform/spreadsheet/workbook_readers.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace workbook {
class XmlScanner;
}

namespace workbook::reading {

// A colour as the file gives it; resolved once the file's palette is known.
struct ColourSpec {
    enum Kind { None, Automatic, Rgb, Indexed, Theme } kind = None;
    std::uint32_t value = 0;

    static ColourSpec read(const XmlScanner& x);
};

class StyleTable {
public:
    // Reads a styles part; throws PackageError when it is no well-formed XML or lists
    // more than kMaxStyleRecords fonts, fills, borders or cell formats.
    void read(const std::string& xml, const std::string& part);

    // The cell format of an xf; what it cannot keep goes to notes (once per xf).
    CellFormat resolve(long long xfIndex, LossNotes& notes);

private:
    struct Font {
        bool bold = false, italic = false, decorated = false, script = false;
        ColourSpec colour;
        std::string name;
        double size = 0;
    };
    struct Fill {
        std::string pattern = "none";
        bool gradient = false;
        ColourSpec fg, bg;
    };
    struct Edge {
        std::string style;
        ColourSpec colour;
    };
    struct Border {
        Edge bottom;
        bool others = false;
    };
    struct Xf {
        long long font = 0, fill = 0, border = 0, numberFormat = 0;
        std::string horizontal, vertical;
        bool textLayout = false;  // wrapping, indent, rotation, shrinking
    };

    template <typename Record>
    static void append(std::vector<Record>& records, Record record, const std::string& part);

    static bool flag(const XmlScanner& x);
    static Font readFont(XmlScanner& x);
    static Fill readFill(XmlScanner& x);
    static Border readBorder(XmlScanner& x);
    static Xf readXf(XmlScanner& x);

    // The colour, or nothing for the automatic colour; themed when it names a colour
    // of the file's theme, which the workbook does not keep.
    std::optional<ColourNumber> colour(const ColourSpec& c, bool& themed) const;
    CellFormat build(const Xf& xf, std::vector<QString>& lost) const;

    std::map<long long, std::string> numberFormats_;
    std::vector<Font> fonts_;
    std::vector<Fill> fills_;
    std::vector<Border> borders_;
    std::vector<Xf> xfs_;
    std::vector<std::uint32_t> palette_;
    std::unordered_map<long long, std::pair<CellFormat, std::vector<QString>>> resolved_;
};

}  // namespace workbook::reading
