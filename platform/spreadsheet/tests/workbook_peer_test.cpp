// The workbook's own .xlsx read back by itself and by an independent reader (the
// Python library openpyxl, as Debian packages it): values, fonts, fills, borders
// and widths come back as written.

#include "platform/spreadsheet/workbook_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace workbook_peer_test {

using namespace workbook;

namespace {

// Numbers that 16 significant digits do not give back, and the ends of the range.
const double kNumbers[] = {0.1 + 0.2,
                           -1.7976931348623157e308,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           1e-300,
                           123456789.12345678,
                           -0.0001,
                           452310.125,
                           2.0 / 3};

// A value, the decimals its cell shows, and the format code that says so.
struct ShownDecimals {
    double value;
    std::uint8_t decimals;
    const char* code;
};
// The code is "0" followed, when there are decimals, by a point and that many zeros: 3 gives
// "0.000", 0 gives plain "0". Most values have fewer digits than they show, such as 44.132 with 4,
// so the format has to come from the stated count and not from the digits of the value.
const ShownDecimals kShownDecimals[] = {
    {1.73, 3, "0.000"}, {44.132, 4, "0.0000"}, {2.5, 2, "0.00"}, {7, 0, "0"}, {-0.1, 1, "0.0"}, {0.3, 3, "0.000"}};

// Builds the workbook that both tests of the first half save. Column A holds texts that are
// awkward in XML, B the plain numbers, C one formatted cell without a value, and D the numbers
// with fixed decimals. The second sheet stays empty. The assertions name cells by address, so
// moving anything here means changing them too.
std::unique_ptr<Workbook> sampleBook()
{
    auto book = std::make_unique<Workbook>(std::vector<QString>{QStringLiteral("Σημεία"), QStringLiteral("Δεύτερο")});
    Sheet& s = book->sheet(0);
    // Rows count from 1 and the array from 0, so kNumbers[i] lands in B(i + 1): 0.1 + 0.2 in B1,
    // 2.0 / 3 in B9.
    for (int i = 0; i < static_cast<int>(std::size(kNumbers)); ++i)
        s.setValue(i + 1, 2, kNumbers[i]);
    // The ampersand and the angle brackets are XML markup and come back as text only if they are
    // escaped in the file.
    s.setValue(1, 1, QStringLiteral("Κωδικός & <σημείο>"));
    // Leading and trailing blanks are easily dropped from XML text unless the file marks them as
    // significant, so this cell has two at each end.
    s.setValue(2, 1, QStringLiteral("  κενά γύρω  "));
    s.setValue(3, 1, QStringLiteral("δύο\nγραμμές\tκαι στηλοθέτης"));
    // In .xlsx text, _x0041_ is the escape for the letter A. A text that contains those characters
    // literally must have its underscore escaped on writing, or a reader shows "A" instead.
    s.setValue(4, 1, QStringLiteral("_x0041_ μένει όπως γράφτηκε"));
    // XML 1.0 cannot hold U+0001 at all, and a parser turns a bare carriage return into a line
    // feed, so both depend on the _xHHHH_ escape. Only the test that reads the file with our own
    // loader compares this cell.
    s.setValue(5, 1, QString(QChar(0x01)) + QStringLiteral("\r"));
    // The format's fields run bold, italic, bottom border, alignment, font colour, fill, decimals.
    // Colours keep red in the lowest byte: 0x0000FF is red, which openpyxl reports as FFFF0000
    // (opacity, red, green, blue), and 0x00FFFF is yellow, reported as FFFFFF00.
    s.setFormat(1, 1, {true, false, false, HAlign::Centre, 0x0000FFu, 0x00FFFFu, {}});
    s.setFormat(2, 1, {false, true, true, HAlign::Right, {}, {}, {}});
    // C6 never gets a value, so it tests that a format alone keeps a cell in the file. Its font
    // colour 0 is black set on purpose, which differs from the empty {} of A2, where no colour is
    // set.
    s.setFormat(6, 3, {false, false, true, HAlign::Left, 0u, 0xFFFFFFu, {}});
    // Numbers that show a fixed count of decimals, as a report sheet writes them.
    for (int i = 0; i < static_cast<int>(std::size(kShownDecimals)); ++i) {
        s.setValue(i + 1, 4, kShownDecimals[i].value);
        s.editFormat(i + 1, 4, [&](CellFormat& f) { f.decimals = kShownDecimals[i].decimals; });
    }
    // A second edit of D2, which already has 4 decimals. The tests expect both bold and "0.0000"
    // afterwards, so an edit must leave the other fields of the format as they were.
    s.editFormat(2, 4, [](CellFormat& f) { f.bold = true; });
    // Widths are given in characters without the cell's padding; the file's figures include it, so
    // openpyxl reports other numbers than these.
    s.setColumnWidth(1, 25.5);
    s.setColumnWidth(3, 4);
    // The range is first row, first column, last row, last column, so this is A2:B5. The active
    // cell set next is B4, inside the range but not at its corner, which shows whether the two are
    // stored separately.
    s.select({2, 1, 5, 2});
    s.setActiveCell(4, 2);
    book->activate(0);
    return book;
}

// The Python interpreter that has openpyxl, or "" when none has.
QString pythonWithOpenpyxl()
{
    // The system interpreter comes first because Debian's package installs openpyxl for it; a
    // python3 found through PATH may be another installation that lacks the library.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        // waitForFinished is false both when the interpreter cannot be started and when it runs
        // past 30 seconds. A missing library shows as a nonzero exit code. In each case the next
        // candidate is tried.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    // Callers take the empty string as a reason to skip, not to fail, so the suite also passes on
    // machines without the library.
    return {};
}

// What openpyxl reads of the first sheet, as JSON.
constexpr char kReader[] = R"(
import json, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        cells[c.coordinate] = {
            "value": repr(c.value) if isinstance(c.value, float) else c.value,
            "bold": bool(c.font.b), "italic": bool(c.font.i),
            "colour": c.font.color.rgb if c.font.color is not None and c.font.color.type == "rgb" else None,
            "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
            "bottom": c.border.bottom.style,
            "left": c.border.left.style,
            "align": c.alignment.horizontal,
            "numberFormat": c.number_format,
        }
print(json.dumps({
    "sheets": book.sheetnames,
    "active": book.active.title,
    "cells": cells,
    "widths": {k: v.width for k, v in sheet.column_dimensions.items() if v.customWidth},
    "activeCell": sheet.sheet_view.selection[0].activeCell,
    "sqref": str(sheet.sheet_view.selection[0].sqref),
}))
)";

// Runs one of the scripts below on the file in the given mode ("write" or "read")
// and returns the JSON object it printed.
QJsonObject runOpenpyxlScript(const QString& python, const char* script, const QString& path, const char* mode)
{
    QProcess process;
    // The arguments go to Python without a shell, so the script's quotes and line breaks need no
    // escaping. With -c, sys.argv[0] is "-c", which puts the path in argv[1] and the mode in
    // argv[2]. The script is decoded as UTF-8 because it contains Greek text.
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::fromLatin1(mode)});
    // These are EXPECTs because a fatal gtest assertion can stand only in a function returning
    // void. After a failure the function still returns, and callers have to check the object
    // themselves.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Output that is not JSON gives an empty object. So does the "write" mode, which prints
    // nothing; its result is therefore ignored, and only that of "read" is tested for being empty.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

}  // namespace

// The round trip through our own writer and loader alone. It needs no Python, so it always runs,
// but an error made alike in writing and reading would pass here; the openpyxl test below covers
// that.
TEST(PeerCheck, OwnFileReadsBackTheSameValuesAndFormats)
{
    QTemporaryDir dir;
    const auto book = sampleBook();
    const QString path = dir.filePath(QStringLiteral("peer.xlsx"));
    ASSERT_TRUE(saveXlsx(*book, path).ok);
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    // An ordinary workbook of ours must load without any note of lost content.
    EXPECT_TRUE(loaded.lost.empty());
    const Sheet& a = book->sheet(0);
    const Sheet& b = loaded.book->sheet(0);
    // The bounds are the extent of the sample: nine numbers down, columns A to D across. They are
    // written by hand, so a tenth entry in kNumbers needs a higher row bound to be compared. Cells
    // never filled are compared too, which catches stray content.
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(b.value(row, col), a.value(row, col)) << row << "," << col;
            EXPECT_EQ(b.format(row, col), a.format(row, col)) << row << "," << col;
        }
    EXPECT_EQ(b.activeCell(), (CellAddress{4, 2}));
    EXPECT_EQ(b.selection(), (CellRange{2, 1, 5, 2}));
    // The shown text is checked as well as the format: 1.73 with 3 decimals gains one zero, 44.132
    // with 4 decimals also gains one.
    EXPECT_EQ(b.text(1, 4), QStringLiteral("1.730"));
    EXPECT_EQ(b.text(2, 4), QStringLiteral("44.1320"));
}

TEST(PeerCheck, OpenpyxlReadsWhatWasWritten)
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "no Python with openpyxl here (Debian: python3-openpyxl)";
    QTemporaryDir dir;
    const auto book = sampleBook();
    const QString path = dir.filePath(QStringLiteral("peer.xlsx"));
    ASSERT_TRUE(saveXlsx(*book, path).ok);
    QProcess reader;
    // This script takes only the path, so it is run directly here. It is plain ASCII, for which
    // Latin-1 decoding is enough.
    reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(kReader), path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    EXPECT_EQ(read.value("sheets").toArray(), (QJsonArray{QStringLiteral("Σημεία"), QStringLiteral("Δεύτερο")}));
    EXPECT_EQ(read.value("active").toString(), QStringLiteral("Σημεία"));
    const QJsonObject cells = read.value("cells").toObject();

    // Numbers: Python's repr is the shortest text that gives the same double.
    for (int i = 0; i < static_cast<int>(std::size(kNumbers)); ++i) {
        const QString cell = QStringLiteral("B%1").arg(i + 1);
        // The script passes floats as repr strings and not as JSON numbers, so that no JSON number
        // conversion stands between Python's double and ours. A cell that came back as an integer
        // or is absent gives an empty string here and fails the comparison.
        const QString repr = cells.value(cell).toObject().value("value").toString();
        EXPECT_EQ(repr.toDouble(), kNumbers[i]) << cell.toStdString() << " " << repr.toStdString();
    }
    // Numbers with their decimals: the value exact, the format the one written.
    for (int i = 0; i < static_cast<int>(std::size(kShownDecimals)); ++i) {
        const QJsonObject cell = cells.value(QStringLiteral("D%1").arg(i + 1)).toObject();
        // openpyxl reads the 7 as an integer, which arrives as a JSON number, while 1.73 arrives
        // as a repr string. Going through a variant converts either kind.
        EXPECT_EQ(cell.value("value").toVariant().toDouble(), kShownDecimals[i].value) << i;
        EXPECT_EQ(cell.value("numberFormat").toString(), QLatin1String(kShownDecimals[i].code)) << i;
    }
    EXPECT_TRUE(cells.value("D2").toObject().value("bold").toBool());
    // B1 has no decimals set, so it must keep the General format and not pick up one from the
    // cells of column D.
    EXPECT_EQ(cells.value("B1").toObject().value("numberFormat").toString(), QStringLiteral("General"));
    const QJsonObject a1 = cells.value("A1").toObject();
    EXPECT_EQ(a1.value("value").toString(), QStringLiteral("Κωδικός & <σημείο>"));
    EXPECT_TRUE(a1.value("bold").toBool());
    EXPECT_FALSE(a1.value("italic").toBool());
    EXPECT_EQ(a1.value("colour").toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(a1.value("fill").toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(a1.value("align").toString(), QStringLiteral("center"));
    const QJsonObject a2 = cells.value("A2").toObject();
    EXPECT_EQ(a2.value("value").toString(), QStringLiteral("  κενά γύρω  "));
    EXPECT_TRUE(a2.value("italic").toBool());
    EXPECT_EQ(a2.value("bottom").toString(), QStringLiteral("thin"));
    // Only the bottom edge is drawn. isNull is true for a JSON null but not for a missing key, so
    // this also fails if A2 itself is absent.
    EXPECT_TRUE(a2.value("left").isNull());
    EXPECT_EQ(a2.value("align").toString(), QStringLiteral("right"));
    EXPECT_EQ(cells.value("A3").toObject().value("value").toString(), QStringLiteral("δύο\nγραμμές\tκαι στηλοθέτης"));
    EXPECT_EQ(cells.value("A4").toObject().value("value").toString(), QStringLiteral("_x0041_ μένει όπως γράφτηκε"));
    const QJsonObject c6 = cells.value("C6").toObject();  // a formatted empty cell
    // The script skips cells with neither value nor style, so C6 is listed only because its format
    // was written. A null here means listed but empty.
    EXPECT_TRUE(c6.value("value").isNull());
    EXPECT_EQ(c6.value("colour").toString(), QStringLiteral("FF000000"));
    EXPECT_EQ(c6.value("fill").toString(), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(c6.value("bottom").toString(), QStringLiteral("thin"));
    EXPECT_EQ(c6.value("align").toString(), QStringLiteral("left"));

    // Widths in the file count the cell's padding: 25.5 characters are 184 pixels.
    const QJsonObject widths = read.value("widths").toObject();
    // A character is 7 pixels and the padding 5: 25.5 * 7 + 5 = 183.5, rounded to 184 pixels, and
    // 4 * 7 + 5 = 33. Dividing by 7 gives the file's width in characters.
    EXPECT_DOUBLE_EQ(widths.value("A").toDouble(), 184 / 7.0);
    EXPECT_DOUBLE_EQ(widths.value("C").toDouble(), 33 / 7.0);
    EXPECT_EQ(read.value("activeCell").toString(), QStringLiteral("B4"));
    EXPECT_EQ(read.value("sqref").toString(), QStringLiteral("A2:B5"));
}

namespace {

// Writes (argv[2] == "write") or reads (anything else) a workbook with the page
// layout of a printed survey sheet, and a sheet named with a literal "_x0041_".
constexpr char kPrintSettings[] = R"(
import json, sys
import openpyxl
from openpyxl.worksheet.pagebreak import Break
path = sys.argv[1]
if sys.argv[2] == "write":
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Σημεία"
    sheet["A1"] = "Κωδικός"
    sheet["B2"] = 452310.125
    sheet.page_setup.orientation = "landscape"
    sheet.page_setup.paperSize = sheet.PAPERSIZE_A4
    sheet.page_setup.fitToWidth = 1
    sheet.page_setup.fitToHeight = 0
    sheet.sheet_properties.pageSetUpPr.fitToPage = True
    sheet.oddHeader.center.text = "Μετρήσεις & σημεία"
    sheet.oddFooter.right.text = "Σελίδα &P"
    sheet.print_options.gridLines = True
    sheet.page_margins.left = 0.25
    sheet.page_margins.top = 1.5
    sheet.print_area = "A1:C40"
    sheet.print_title_rows = "1:1"
    sheet.row_breaks.append(Break(id=20))
    other = book.create_sheet("_x0041_")
    other["A1"] = 1
    book.save(path)
else:
    book = openpyxl.load_workbook(path)
    sheet = book["Σημεία"]
    print(json.dumps({
        "sheets": book.sheetnames,
        "orientation": sheet.page_setup.orientation,
        "paper": str(sheet.page_setup.paperSize),
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr.fitToPage),
        "fitToWidth": str(sheet.page_setup.fitToWidth),
        "header": sheet.oddHeader.center.text,
        "footer": sheet.oddFooter.right.text,
        "gridLines": bool(sheet.print_options.gridLines),
        "left": sheet.page_margins.left,
        "top": sheet.page_margins.top,
        "printArea": str(sheet.print_area),
        "titleRows": str(sheet.print_title_rows),
        "rowBreaks": [b.id for b in sheet.row_breaks.brk],
    }))
)";

}  // namespace

// A file the Python library wrote with its page layout loads with nothing lost, is
// saved over in place, and the library reads the same layout back from our file.
TEST(PeerCheck, PrintSettingsOfAnOpenpyxlFileSurviveASaveInPlace)
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "no Python with openpyxl here (Debian: python3-openpyxl)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.xlsx"));
    auto run = [&](const char* mode) { return runOpenpyxlScript(python, kPrintSettings, path, mode); };
    run("write");
    // The baseline is what the library reads from its own file, not the values the script set, so
    // defaults and changes made by the library itself are the same on both sides of the later
    // comparison.
    const QJsonObject written = run("read");
    ASSERT_FALSE(written.isEmpty());
    // The first round loads the library's file, the second the one we saved over it. A setting
    // that we write in a form our own loader does not take back would be lost only in the second
    // round.
    for (int save = 0; save < 2; ++save) {
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        // gtest evaluates the streamed message only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(loaded.lost.empty()) << save << ": " << loaded.lost.front().toStdString();
        // The save below goes to the path just loaded, so the workbook must not demand a new name.
        EXPECT_FALSE(loaded.book->mustSaveUnderNewName());
        // The sheet name must stay literal in both rounds: decoded as an escape it would become
        // "A".
        EXPECT_EQ(loaded.book->sheet(1).name(), QStringLiteral("_x0041_")) << save;
        ASSERT_TRUE(saveXlsx(*loaded.book, path).ok);
    }
    const QJsonObject read = run("read");
    // Compares everything the script prints. The checks after it name values the script set,
    // because two equal objects could both lack a setting.
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.value("sheets").toArray(), (QJsonArray{QStringLiteral("Σημεία"), QStringLiteral("_x0041_")}));
    EXPECT_EQ(read.value("orientation").toString(), QStringLiteral("landscape"));
    EXPECT_EQ(read.value("header").toString(), QStringLiteral("Μετρήσεις & σημεία"));
    EXPECT_EQ(read.value("left").toDouble(), 0.25);
    // Only the range is looked for, since the library may put the sheet's name before it.
    EXPECT_TRUE(read.value("printArea").toString().contains(QStringLiteral("$A$1:$C$40")));
    EXPECT_EQ(read.value("titleRows").toString(), QStringLiteral("1:1"));
    EXPECT_EQ(read.value("rowBreaks").toArray(), QJsonArray{20});
}

namespace {

// Writes (argv[2] == "write") or reads (anything else) a workbook with the view
// settings, default column width and document properties of a surveyor's sheet.
constexpr char kViewSettings[] = R"(
import json, sys
import openpyxl
path = sys.argv[1]
if sys.argv[2] == "write":
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Σημεία"
    sheet["A1"] = 0
    sheet["B2"] = "Σ1"
    view = sheet.sheet_view
    view.zoomScale = 130
    view.showGridLines = False
    view.showZeros = False
    view.rightToLeft = True
    sheet.sheet_format.defaultColWidth = 15
    sheet.column_dimensions["B"].width = 30
    book.create_sheet("Δεύτερο")
    book.properties.title = "Οριζοντιογραφία"
    book.properties.creator = "Γ. Μηχανικός"
    book.properties.keywords = "κτηματολόγιο, εμβαδά"
    book.properties.subject = "Αποτύπωση"
    book.properties.description = "Σημεία & στάσεις"
    book.properties.category = "Μελέτες"
    book.save(path)
else:
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        view = sheet.sheet_view
        sheets.append({
            "zoom": view.zoomScale, "grid": view.showGridLines in (None, True),
            "zeros": view.showZeros in (None, True), "rtl": bool(view.rightToLeft),
            "defaultWidth": sheet.sheet_format.defaultColWidth,
            "widthB": sheet.column_dimensions["B"].width if sheet.column_dimensions["B"].customWidth else None,
        })
    p = book.properties
    print(json.dumps({"sheets": sheets, "title": p.title, "creator": p.creator, "keywords": p.keywords,
                      "subject": p.subject, "description": p.description, "category": p.category}))
)";

}  // namespace

// A file the Python library wrote with its view settings, default width and
// document properties loads with nothing lost, shows its columns at the default
// width, is saved over in place, and the library reads the same settings back.
TEST(PeerCheck, ViewSettingsAndPropertiesOfAnOpenpyxlFileSurviveASaveInPlace)
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "no Python with openpyxl here (Debian: python3-openpyxl)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("views.xlsx"));
    auto run = [&](const char* mode) { return runOpenpyxlScript(python, kViewSettings, path, mode); };
    run("write");
    const QJsonObject written = run("read");
    ASSERT_FALSE(written.isEmpty());
    for (int save = 0; save < 2; ++save) {
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.lost.empty()) << save << ": " << loaded.lost.front().toStdString();
        const Sheet& sheet = loaded.book->sheet(0);
        // Zoom 130, grid lines and zeros hidden, right to left, as the script set them on the
        // first sheet.
        EXPECT_EQ(sheet.view(), (SheetView{130, false, false, true})) << save;
        // Column A has no width of its own and so takes the default. Removing the 5 pixels of
        // padding from 105 leaves 100, about 14.29 characters.
        EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 100 / 7.0) << save;  // 15 with the padding: 105 pixels
        // The library's "creator" is the workbook's author.
        EXPECT_EQ(loaded.book->properties().author, QStringLiteral("Γ. Μηχανικός")) << save;
        ASSERT_TRUE(saveXlsx(*loaded.book, path).ok);
    }
    const QJsonObject read = run("read");
    EXPECT_EQ(read, written);
    // Only the first sheet has its settings named here; the second, left at its defaults, is
    // covered by the comparison of the whole objects.
    const QJsonObject first = read.value("sheets").toArray().at(0).toObject();
    EXPECT_EQ(first.value("zoom").toInt(), 130);
    EXPECT_FALSE(first.value("grid").toBool());
    EXPECT_FALSE(first.value("zeros").toBool());
    EXPECT_TRUE(first.value("rtl").toBool());
    // The file's own figure stays 15 after two saves, although the sheet reports 100 / 7 for its
    // columns: the padding taken off on loading must be added back on saving, or the width would
    // shrink with each round.
    EXPECT_EQ(first.value("defaultWidth").toDouble(), 15);
    EXPECT_EQ(read.value("title").toString(), QStringLiteral("Οριζοντιογραφία"));
    EXPECT_EQ(read.value("keywords").toString(), QStringLiteral("κτηματολόγιο, εμβαδά"));
    EXPECT_EQ(read.value("description").toString(), QStringLiteral("Σημεία & στάσεις"));
}

}  // namespace workbook_peer_test
