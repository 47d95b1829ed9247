#pragma once
// What the readers of .xlsx, .ods and .csv files share: the notes of content the
// workbook cannot keep, the bound on the cells a file may fill, valid sheet names,
// and cell addresses in A1 form.

#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/zip_package.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::reading {

// What the file held that the workbook could not keep, each kind named once.
// Notes about one particular thing (a sheet's name) come after the kinds, and the
// list is cut to kMaxListedNotes lines, so that a file of thousands of renamed
// sheets gives a report a message box can show.
inline constexpr std::size_t kMaxListedNotes = 40;

class LossNotes {
public:
    void add(const QString& what) { kinds_.insert(what); }
    void addParticular(const QString& what) { particulars_.insert(what); }
    std::vector<QString> list() const;

private:
    std::set<QString> kinds_;
    std::set<QString> particulars_;
};

// A name as a note quotes it: one line of at most kQuotedNameLength characters,
// cut with "…".
inline constexpr qsizetype kQuotedNameLength = 60;
QString quotedName(const QString& name);

// The most cells a file may fill (FileLimits); loading stops with a message.
inline constexpr std::size_t kMaxLoadedCells = FileLimits{}.cells;

class CellBudget {
public:
    explicit CellBudget(std::size_t limit = kMaxLoadedCells) : limit_(limit) {}
    // Counts one more stored cell; throws PackageError past the bound.
    void take(std::size_t count = 1);

private:
    std::size_t used_ = 0;
    std::size_t limit_;
};

// The most cell formats (and fonts, fills, borders) an .xlsx styles part may list;
// a real one lists hundreds at most.
inline constexpr std::size_t kMaxStyleRecords = 65536;

// Number formats of a fixed count of decimals, as the .xlsx writer gives them and
// the reader takes them back: the built-in formats, which every reader knows without
// a code, and the codes "0", "0.0", "0.000", … of at most kMaxDecimals decimals.
struct BuiltInDecimalsFormat {
    int id;
    int decimals;
};
inline constexpr BuiltInDecimalsFormat kBuiltInDecimalsFormats[] = {{1, 0}, {2, 2}};  // "0", "0.00"
std::string decimalsFormatCode(int decimals);
// The decimals of a format code of fixed decimals; none for other codes.
std::optional<int> decimalsOfFormatCode(std::string_view code);

// The most sheets a file may have: a real workbook has tens.
inline constexpr std::size_t kMaxSheets = 4096;

// Gives each sheet of a file a name the workbook can keep and write (1 to 31
// characters, none of : \ / ? * [ ], no apostrophe at either end, unique ignoring
// case) and notes every name it had to change. Throws PackageError past kMaxSheets.
class SheetNamer {
public:
    explicit SheetNamer(LossNotes& notes) : notes_(notes) {}
    QString name(const QString& wanted);
    const std::vector<QString>& names() const { return names_; }

private:
    LossNotes& notes_;
    std::vector<QString> names_;
    QSet<QString> folded_;                  // the names given, case folded
    QHash<QString, int> nextNumber_;        // for a name given again: the next " (n)" to try
};

// "B7", "$B$7" or "Sheet!B7" as a one-based address; nothing when it is none.
std::optional<CellAddress> parseA1(std::string_view text);
// "A1:C3" or "B7"; the first of a list of ranges ("A1:A2 C3").
std::optional<CellRange> parseA1Range(std::string_view text);
QString columnLetters(int col);

QString fromUtf8(std::string_view text);

// A colour as both packages write it, 0xRRGGBB, as the workbook's colour number.
inline ColourNumber colourFromRgb(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The three readers. Each returns the workbook with every sheet, or throws
// PackageError with a sentence for the user.
std::unique_ptr<Workbook> readXlsx(const QByteArray& bytes, LossNotes& notes, const FileLimits& limits = {});
std::unique_ptr<Workbook> readOds(const QByteArray& bytes, LossNotes& notes);
std::unique_ptr<Workbook> readCsv(const QByteArray& bytes, const QString& sheetName, LossNotes& notes);

// A width given in pixels, as characters of the default font (7 pixels each, plus
// the cell's padding of 5 pixels).
double charactersForPixels(double pixels);

}  // namespace workbook::reading
