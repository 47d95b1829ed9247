// Small hostile files: each gives a clear message or loads, within a memory bound
// that the test process measures, and never crashes.

#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_readers.h"
#include "testing/peak_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace workbook_bounds_test {

using namespace workbook;
using namespace workbook_test;

namespace {

constexpr long long kBound = 256ll << 20;

// Loads path while measuring; the growth of the peak must stay under the bound.
LoadResult loadMeasured(const QString& path)
{
    const testing_support::PeakMemory memory;
    LoadResult loaded = loadWorkbook(path);
    testing_support::expectPeakGrowthBelow(memory, kBound, path.toStdString());
    return loaded;
}

// A minimal package of one sheet whose part is given piece by piece.
QByteArray xlsxWithSheetPieces(const std::function<std::optional<std::string_view>()>& pieces)
{
    ZipWriter zip;
    zip.add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.add("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.add("xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"Α\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    zip.addPieces("xl/worksheets/sheet1.xml", pieces);
    return zip.finish();
}

}  // namespace

// 3 000 rows that each end in the last column (XFD): a row costs nothing for the
// empty cells before its last one.
TEST(HostileFiles, RowsEndingInTheLastColumnTakeLittleMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
    lxw_workbook* lxw = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(lxw, "Wide");
    for (lxw_row_t r = 0; r < 3000; ++r) {
        worksheet_write_number(ws, r, 0, r, nullptr);
        worksheet_write_number(ws, r, kMaxCols - 1, -double(r), nullptr);
    }
    ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR);
    EXPECT_LT(QFileInfo(path).size(), 100 * 1024);

    const LoadResult loaded = loadMeasured(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    EXPECT_EQ(s.value(3000, kMaxCols), CellValue(-2999.0));
    EXPECT_EQ(s.usedCols(), kMaxCols);
    EXPECT_EQ(s.storedCells(), 6000u);
    // Saved and loaded again, within the bound too.
    ASSERT_TRUE(saveXlsx(*loaded.book, path).ok);
    EXPECT_EQ(loadMeasured(path).book->activeSheet().value(3000, kMaxCols), CellValue(-2999.0));
}

// A package that unpacks to 200 MB (a sheet of blanks) is refused by the stated
// size of its part, before anything is unpacked.
TEST(HostileFiles, PackagesThatUnpackTooLargeAreRefused)
{
    const std::string blanks(1 << 20, ' ');
    int given = 0;
    const QByteArray bomb = xlsxWithSheetPieces([&]() -> std::optional<std::string_view> {
        if (given == 0) {
            ++given;
            return std::string_view("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<sheetData>");
        }
        if (given++ <= 200)
            return std::string_view(blanks);
        if (given++ == 202)
            return std::string_view("</sheetData></worksheet>");
        return std::nullopt;
    });
    EXPECT_LT(bomb.size(), 512 * 1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.xlsx"));
    writeFile(path, bomb);
    const LoadResult loaded = loadMeasured(path);
    EXPECT_FALSE(loaded.book);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) << loaded.error.toStdString();
    const QString bound = QStringLiteral("%1 MB").arg(FileLimits{}.worksheetPartBytes() >> 20);
    EXPECT_TRUE(loaded.error.contains(bound)) << loaded.error.toStdString();
}

// A part that unpacks to more than its entry states is damaged: unpacking stops at
// the stated size.
TEST(HostileFiles, APartLongerThanItsStatedSizeIsDamaged)
{
    Workbook book;
    book.activeSheet().setValue(1, 1, QStringLiteral("κείμενο"));
    QByteArray bytes = *xlsxBytes(book);
    // The central directory's stated size of the sheet part, made smaller.
    const QByteArray name = "xl/worksheets/sheet1.xml";
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4) , bytes.indexOf(name) + 1);
    qsizetype entry = central;
    while (entry >= 0 && bytes.mid(entry + 46, name.size()) != name)
        entry = bytes.indexOf(QByteArray("PK\x01\x02", 4), entry + 1);
    ASSERT_GE(entry, 0);
    bytes[entry + 24] = 10;
    bytes[entry + 25] = 0;
    bytes[entry + 26] = 0;
    bytes[entry + 27] = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lying.xlsx"));
    writeFile(path, bytes);
    const LoadResult loaded = loadWorkbook(path);
    EXPECT_FALSE(loaded.book);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("κατεστραμμένο"))) << loaded.error.toStdString();
}

// A row repeated a million times with 16 384 filled cells each asks for 17 billion
// cells: refused with a message once the cells pass the workbook's bound.
TEST(HostileFiles, OdsRepetitionsBeyondTheCellBoundAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("repeated.ods"));
    writeFile(path, odsPackage("<table:table table:name=\"Α\"><table:table-row table:number-rows-repeated=\"1048576\">"
                               "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
                               "office:value=\"1\"/></table:table-row></table:table>"));
    const LoadResult loaded = loadMeasured(path);
    EXPECT_FALSE(loaded.book);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("κελιά"))) << loaded.error.toStdString();

    // Empty repeated rows, as every office suite writes at the end of a sheet, cost nothing.
    writeFile(path, odsPackage("<table:table table:name=\"Α\"><table:table-row><table:table-cell "
                               "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                               "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
                               "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"));
    const LoadResult empty = loadMeasured(path);
    ASSERT_TRUE(empty.book) << empty.error.toStdString();
    EXPECT_EQ(empty.book->activeSheet().storedCells(), 1u);
}

// Dates and times of 1e300 seconds and other values no clock holds are bad values:
// the cell keeps the text the file shows, and the load says so.
TEST(HostileFiles, OdsDatesAndTimesOutOfRangeAreBadValues)
{
    const std::pair<const char*, const char*> values[] = {
        {"date-value", "2020-01-01T00:00:1e300"}, {"time-value", "PT1e300S"},      {"time-value", "PT99999999999999999H"},
        {"date-value", "99999-01-01"},            {"date-value", "2020-13-01"},    {"time-value", "P-1DT1H"},
    };
    std::string rows;
    for (const auto& [attribute, value] : values)
        rows += std::string("<table:table-row><table:table-cell office:value-type=\"")
            + (attribute[0] == 'd' ? "date" : "time") + "\" office:" + attribute + "=\"" + value
            + "\"><text:p>shown</text:p></table:table-cell></table:table-row>";
    rows += "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"2024-02-29T23:59:59.75\">"
            "<text:p>x</text:p></table:table-cell><table:table-cell office:value-type=\"time\" "
            "office:time-value=\"P1DT2H3M4.5S\"><text:p>y</text:p></table:table-cell></table:table-row>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dates.ods"));
    writeFile(path, odsPackage("<table:table table:name=\"Α\">" + rows + "</table:table>"));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(s.value(row, 1), CellValue(QStringLiteral("shown"))) << row;
    EXPECT_EQ(s.value(7, 1), CellValue(QStringLiteral("2024-02-29 23:59:59")));
    EXPECT_EQ(s.value(7, 2), CellValue(QStringLiteral("26:03:04")));
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("που δεν διαβάζονται"))) << notesOf(loaded);
}

// Damaged packages and parts: a message each, never a crash.
TEST(HostileFiles, DamagedFilesGiveAMessage)
{
    Workbook book;
    book.activeSheet().setValue(1, 1, 1.0);
    const QByteArray good = *xlsxBytes(book);
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut short", good.left(good.size() / 2)},
        {"no zip", QByteArray("PK\x03\x04", 4) + " not really a package"},
        {"old or encrypted", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')},
        {"broken XML", rewritten(good, [](const std::string& name, std::string& xml) {
             if (name == "xl/worksheets/sheet1.xml")
                 xml = xml.substr(0, xml.find("<sheetData>") + 14);
         })},
        {"entities", rewritten(good, [](const std::string& name, std::string& xml) {
             if (name == "xl/sharedStrings.xml" || name == "xl/worksheets/sheet1.xml")
                 xml = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">]>" + xml.substr(xml.find("?>") + 2);
         })},
    };
    QTemporaryDir dir;
    for (const auto& [what, bytes] : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.xlsx"));
        writeFile(path, bytes);
        const LoadResult loaded = loadWorkbook(path);
        EXPECT_FALSE(loaded.book) << what;
        EXPECT_FALSE(loaded.error.isEmpty()) << what;
    }
}

// What the writer writes, the reader reads, at the bound of the cells both share
// (a small bound here, as the rule is the same for any): a sheet of the longest
// cells the writer gives (the last rows and columns, a format each, the longest
// numbers) saves and reopens; one cell more, on another sheet, is refused before
// anything is written, and the reader refuses such a file too.
TEST(FileBounds, ASheetAtTheCellBoundSavesAndReopensAndOneCellMoreIsRefused)
{
    FileLimits limits;
    limits.cells = 3000;
    const double longest = -2.2250738585072014e-308;  // 24 characters, the most a number takes
    Workbook book;
    Sheet& sheet = book.activeSheet();
    for (int i = 0; i < static_cast<int>(limits.cells); ++i) {
        const int row = kMaxRows - i / 2, col = kMaxCols - i % 2;
        sheet.setValue(row, col, longest);
        CellFormat format;
        format.fillColour = static_cast<ColourNumber>(i);
        sheet.setFormat(row, col, format);
    }
    QString error;
    const auto bytes = xlsxBytes(book, &error, limits);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_LE(ZipReader(*bytes).read("xl/worksheets/sheet1.xml").size(), limits.worksheetPartBytes());
    reading::LossNotes notes;
    const auto back = reading::readXlsx(*bytes, notes, limits);
    EXPECT_EQ(back->sheet(0).storedCells(), limits.cells);
    EXPECT_EQ(back->sheet(0).value(kMaxRows, kMaxCols), CellValue(longest));
    EXPECT_EQ(back->sheet(0).format(kMaxRows - 1, kMaxCols).fillColour, ColourNumber(2));

    book.addSheet(QStringLiteral("Β"))->setValue(1, 1, 1.0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one more.xlsx"));
    const FileResult refused = saveXlsx(book, path, {}, limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("3000 κελιά"))) << refused.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    FileLimits wider = limits;
    wider.cells += 1;
    const auto past = xlsxBytes(book, nullptr, wider);
    ASSERT_TRUE(past);
    EXPECT_THROW(reading::readXlsx(*past, notes, limits), PackageError);
}

// A worksheet part of 71 MB, past the 64 MB that other parts may have but within
// what a sheet at the cell bound takes, opens.
TEST(FileBounds, AWorksheetPartWithinTheBoundOfItsCellsOpens)
{
    const std::string blanks(1 << 20, ' ');
    int given = 0;
    const QByteArray bytes = xlsxWithSheetPieces([&]() -> std::optional<std::string_view> {
        ++given;
        if (given == 1)
            return std::string_view("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row>");
        if (given <= 71)
            return std::string_view(blanks);
        if (given == 72)
            return std::string_view("</sheetData></worksheet>");
        return std::nullopt;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    writeFile(path, bytes);
    const LoadResult loaded = loadMeasured(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_EQ(loaded.book->sheet(0).value(1, 1), CellValue(7.0));
}

// Bounds that only show while a part is being written: a sheet whose kept page
// layout passes what a reader takes for its part (in its head or in its tail), the
// cell texts past 64 MB, and all parts together past the package's bound. Each
// save is refused with its own message before anything reaches the disk.
TEST(FileBounds, PartsThatPassTheirBoundWhileWrittenAreRefused)
{
    FileLimits limits;
    limits.cells = 300;
    const std::string pastSheetBound(limits.worksheetPartBytes() + 1, 'p');
    const std::string withinSheetBound(limits.worksheetPartBytes() - (256 << 10), 'p');
    // Cell texts of the longest kind, each control character written as 7 bytes:
    // about 224 KB of the shared-strings part apiece.
    auto addLongTexts = [](Sheet& sheet, int count) {
        for (int i = 0; i < count; ++i)
            sheet.setValue(i + 1, 1, QString::number(i) + QString(kMaxTextLength - 8, QChar(1)));
    };
    auto layoutWith = [](const char* name, const std::string& text) {
        KeptElement element;
        element.name = name;
        element.attributes = {{"filler", text}};
        PageLayout layout;
        layout.elements.push_back(element);
        return layout;
    };
    const struct {
        const char* what;
        std::function<void(Workbook&)> build;
        QString expected;
    } cases[] = {
        {"head",
         [&](Workbook& book) {
             book.activeSheet().setValue(1, 1, 1.0);
             book.activeSheet().setPageLayout(layoutWith("pageSetUpPr", pastSheetBound));
         },
         QStringLiteral("(οι ρυθμίσεις εκτύπωσής του είναι πολύ μεγάλες)")},
        {"tail",
         [&](Workbook& book) {
             addLongTexts(book.activeSheet(), 3);
             book.activeSheet().setPageLayout(layoutWith("headerFooter", pastSheetBound));
         },
         QStringLiteral("(οι ρυθμίσεις εκτύπωσής του είναι πολύ μεγάλες)")},
        {"texts", [&](Workbook& book) { addLongTexts(book.activeSheet(), 300); },
         QStringLiteral("Τα κείμενα των κελιών θα έπιαναν στο αρχείο περισσότερα από 64 MB")},
        {"package",
         [&](Workbook& book) {
             addLongTexts(book.activeSheet(), 285);
             for (const char* name : {"Β", "Γ", "Δ"})
                 book.addSheet(QString::fromUtf8(name))->setPageLayout(layoutWith("headerFooter", withinSheetBound));
         },
         QStringLiteral("Το βιβλίο εργασίας θα έπιανε στο αρχείο περισσότερα από %1 MB")
             .arg(limits.package().packageBytes >> 20)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        Workbook book;
        c.build(book);
        const QString path = dir.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(c.what)));
        const FileResult refused = saveXlsx(book, path, {}, limits);
        EXPECT_FALSE(refused.ok) << c.what;
        EXPECT_TRUE(refused.error.contains(c.expected)) << c.what << ": " << refused.error.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.what;
    }
}

}  // namespace workbook_bounds_test
