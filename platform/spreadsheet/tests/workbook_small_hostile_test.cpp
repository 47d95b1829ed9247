// Files of a few kilobytes that describe far more than they hold: each loads, or
// is refused with a message, in time linear in its size and within a memory bound
// the test process measures.

#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_readers.h"
#include "platform/spreadsheet/xml_scanner.h"
#include "testing/peak_memory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace workbook_small_hostile_test {

using namespace workbook;
using namespace workbook_test;
using workbook::reading::kMaxSheets;

namespace {

constexpr long long kHostileBound = 256ll << 20;

const std::string kMainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const std::string kRelsNs = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
const std::string kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string repeated(const std::string& piece, long long count)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i)
        out += piece;
    return out;
}

// A package of one or more sheets; extra parts and relationships of the workbook
// are added as given, so that each case shows only what it is about.
QByteArray xlsxPackage(const std::vector<std::string>& sheetXml, const std::string& extraRelationships = {},
                       const Parts& extraParts = {}, const std::string& sheetsXml = {})
{
    std::string sheets = sheetsXml, relationships = extraRelationships;
    Parts parts{{"_rels/.rels", "<Relationships " + kRelsNs + "><Relationship Id=\"rId1\" Type=\"" + kRelType
                                    + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}};
    for (std::size_t i = 0; i < sheetXml.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        if (sheetsXml.empty())
            sheets += "<sheet name=\"Φ" + n + "\" sheetId=\"" + n + "\" r:id=\"s" + n + "\"/>";
        relationships += "<Relationship Id=\"s" + n + "\" Type=\"" + kRelType + "worksheet\" Target=\"worksheets/sheet"
            + n + ".xml\"/>";
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml", sheetXml[i]);
    }
    parts.emplace_back("xl/workbook.xml", "<workbook " + kMainNs + "><sheets>" + sheets + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", "<Relationships " + kRelsNs + ">" + relationships + "</Relationships>");
    parts.insert(parts.end(), extraParts.begin(), extraParts.end());
    return package(parts);
}

// count pieces, each made for its number (0, 1, ...).
std::string numbered(long long count, const std::function<std::string(const std::string&)>& piece)
{
    std::string out;
    for (long long i = 0; i < count; ++i)
        out += piece(std::to_string(i));
    return out;
}

const std::string kOdsOneCell = "<table:table table:name=\"Α\"><table:table-row><table:table-cell "
                                "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>";

std::string worksheet(const std::string& body) { return "<worksheet " + kMainNs + ">" + body + "</worksheet>"; }

const std::string kOneCell = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";

// Writes the file and loads it while measuring: the growth of the peak memory must
// stay under the bound.
LoadResult loadMeasured(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(writeFile(path, bytes));
    EXPECT_LT(bytes.size(), 1 << 20) << name << ": the file should be small";
    const testing_support::PeakMemory memory;
    LoadResult loaded = loadWorkbook(path);
    testing_support::expectPeakGrowthBelow(memory, kHostileBound, name);
    return loaded;
}

}  // namespace

// An "&" with no ";" near it is text: the ";" is sought a reference's length ahead
// only, so a text of a million "&" is decoded in one pass. References still decode.
TEST(SmallHostileFiles, EntityDecodingLooksAReferenceLengthAhead)
{
    const std::string ampersands(1'000'000, '&');
    EXPECT_EQ(decodeXmlText(ampersands), ampersands);
    EXPECT_EQ(decodeXmlText(ampersands + ";"), ampersands + ";");  // far from the last "&": literal
    const std::pair<std::string, std::string> cases[] = {
        {"a&amp;b", "a&b"}, {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"}, {"&#65;&#x42;", "AB"},
        {"&lt&gt;", "&lt>"}, {"& amp;", "& amp;"}, {"&#x0000010FFFF;", "&#x0000010FFFF;"},
    };
    for (const auto& [raw, decoded] : cases)
        EXPECT_EQ(decodeXmlText(raw), decoded) << raw;
}

// Files that ask for more than any real workbook holds are refused with a message,
// before what they ask for is stored.
TEST(SmallHostileFiles, OversizedListsAreRefusedBeforeTheyAreStored)
{
    QTemporaryDir dir;
    const std::string stylesRelationship =
        "<Relationship Id=\"st\" Type=\"" + kRelType + "styles\" Target=\"styles.xml\"/>";
    const std::string stringsRelationship =
        "<Relationship Id=\"ss\" Type=\"" + kRelType + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"xfs.xlsx",
         xlsxPackage({worksheet(kOneCell)}, stylesRelationship,
                     {{"xl/styles.xml", "<styleSheet " + kMainNs + "><cellXfs>" + repeated("<xf/>", 12'000'000)
                                            + "</cellXfs></styleSheet>"}}),
         "μορφές"},
        {"strings.xlsx",
         xlsxPackage({worksheet(kOneCell)}, stringsRelationship,
                     {{"xl/sharedStrings.xml", "<sst " + kMainNs + ">" + repeated("<si/>", 12'000'000) + "</sst>"}}),
         "κείμενα"},
        {"attributes.xlsx",
         xlsxPackage({worksheet("<sheetData><row r=\"1\"" + repeated(" a=\"\"", 10'000'000) + "/></sheetData>")}),
         "χαρακτηριστικά"},
        {"blanks.ods",
         odsPackage("<table:table table:name=\"Α\"><table:table-row><table:table-cell><text:p>"
                    + repeated("<text:s text:c=\"1000\"/>", 200'000) + "</text:p></table:table-cell>"
                    + "</table:table-row></table:table>"),
         "κενά"},
        {"sheets.ods", odsPackage(repeated("<table:table table:name=\"Α\"/>", kMaxSheets + 1)), "φύλλα"},
        {"styles.ods",
         odsPackage(kOdsOneCell, {}, numbered(262'145, [](const std::string& n) {
                        return "<style:style style:name=\"s" + n + "\" style:family=\"table-cell\"/>";
                    })),
         "μορφές"},
        {"style-names.ods",
         odsPackage(kOdsOneCell, {}, "<style:style style:name=\"" + std::string(17 << 20, 'n') + "\" style:family=\"table-cell\"/>"),
         "ονόματα των μορφών"},
        {"sheets.xlsx",
         xlsxPackage({worksheet(kOneCell)}, {}, {},
                     repeated("<sheet name=\"Α\" sheetId=\"1\" r:id=\"s1\"/>", kMaxSheets + 1)),
         "φύλλα"},
    };
    for (const Case& c : cases) {
        const LoadResult loaded = loadMeasured(dir, c.name, c.bytes);
        EXPECT_FALSE(loaded.book) << c.name;
        EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.message))) << c.name << ": " << loaded.error.toStdString();
    }
}

// What a file may repeat, it loads once: a styles part of 20 000 formats that the
// workbook names 1 600 times, 3 000 sheets of one name (each renamed with the next free number, found
// without trying the ones before), 20 000 columns given a width over the whole
// row, columns of a default style looked up for every cell of a row.
TEST(SmallHostileFiles, RepetitionsLoadOnceAndLinearly)
{
    QTemporaryDir dir;
    {
        std::string relationships;
        for (int i = 0; i < 1600; ++i)
            relationships += "<Relationship Id=\"st" + std::to_string(i) + "\" Type=\"" + kRelType
                + "styles\" Target=\"styles.xml\"/>";
        const std::string styles = "<styleSheet " + kMainNs + "><fonts><font/><font><b/></font></fonts><cellXfs>"
            + repeated("<xf fontId=\"1\"/>", 20'000) + "</cellXfs></styleSheet>";
        const std::string cell = "<sheetData><row r=\"1\"><c r=\"A1\" s=\"19999\"><v>1</v></c></row></sheetData>";
        const LoadResult loaded = loadMeasured(dir, "styles.xlsx",
                                               xlsxPackage({worksheet(cell)}, relationships, {{"xl/styles.xml", styles}}));
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.book->activeSheet().format(1, 1).bold);
        EXPECT_TRUE(loaded.lost.empty()) << notesOf(loaded);
    }
    for (const char* name : {"same.xlsx", "same.ods"}) {
        const bool ods = QByteArray(name).endsWith(".ods");
        const QByteArray bytes = ods ? odsPackage(repeated("<table:table table:name=\"Α\"/>", 3000))
                                     : xlsxPackage({worksheet(kOneCell)}, {}, {},
                                                   repeated("<sheet name=\"Α\" sheetId=\"1\" r:id=\"s1\"/>", 3000));
        const LoadResult loaded = loadMeasured(dir, name, bytes);
        ASSERT_TRUE(loaded.book) << name << ": " << loaded.error.toStdString();
        ASSERT_EQ(loaded.book->sheetCount(), 3000) << name;
        EXPECT_EQ(loaded.book->sheet(0).name(), QStringLiteral("Α")) << name;
        EXPECT_EQ(loaded.book->sheet(1).name(), QStringLiteral("Α (2)")) << name;
        EXPECT_EQ(loaded.book->sheet(2999).name(), QStringLiteral("Α (3000)")) << name;
    }
    {
        const std::string cols = "<cols>" + repeated("<col min=\"1\" max=\"16384\" width=\"20\" customWidth=\"1\"/>", 20'000)
            + "<col min=\"3\" max=\"4\" width=\"5\" customWidth=\"1\"/></cols>";
        const LoadResult loaded = loadMeasured(dir, "cols.xlsx", xlsxPackage({worksheet(cols + kOneCell)}));
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        const Sheet& s = loaded.book->activeSheet();
        EXPECT_NEAR(s.columnWidth(kMaxCols), (140 - 5) / 7.0, 1e-9);
        EXPECT_NEAR(s.columnWidth(4), (35 - 5) / 7.0, 1e-9);
        EXPECT_EQ(s.columnWidths().size(), 3u);
    }
    {
        // 20 000 single columns with a default style, then 200 rows of 1 000 cells
        // that take it: a look-up per cell over every column would be 4·10^9 steps.
        const std::string styles = "<style:style style:name=\"b\" style:family=\"table-cell\">"
                                   "<style:text-properties fo:font-weight=\"bold\"/></style:style>";
        const std::string columns = repeated("<table:table-column table:default-cell-style-name=\"b\"/>", 20'000);
        const std::string row = "<table:table-row>"
            + repeated("<table:table-cell office:value-type=\"float\" office:value=\"1\"/>", 1000) + "</table:table-row>";
        const LoadResult loaded = loadMeasured(
            dir, "defaults.ods", odsPackage("<table:table table:name=\"Α\">" + columns + repeated(row, 200) + "</table:table>", styles));
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.book->activeSheet().format(200, 1000).bold);
    }
}

// 400 sheets whose every column has a width: one record per sheet, not 16 384.
// Sheets that all name one worksheet part: the part is read once, for the first of
// them; the others stay empty and the loss is told.
TEST(SmallHostileFiles, AWorksheetPartNamedByManySheetsIsReadOnce)
{
    QTemporaryDir dir;
    const std::string rows = "<sheetData>" + repeated("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", 3000) + "</sheetData>";
    const LoadResult loaded =
        loadMeasured(dir, "shared.xlsx",
                     xlsxPackage({worksheet(rows)}, {}, {}, repeated("<sheet name=\"Α\" sheetId=\"1\" r:id=\"s1\"/>", 2000)));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    ASSERT_EQ(loaded.book->sheetCount(), 2000);
    EXPECT_EQ(loaded.book->sheet(0).value(1, 1), workbook::CellValue(1.0));
    EXPECT_EQ(loaded.book->sheet(1).value(1, 1), workbook::CellValue());
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("περιεχόμενο άλλου φύλλου"))) << notesOf(loaded);
}

TEST(SmallHostileFiles, WidthsOverWholeRowsAreOneRecord)
{
    QTemporaryDir dir;
    const std::string cols = "<cols><col min=\"1\" max=\"16384\" width=\"20\" customWidth=\"1\"/></cols>";
    const std::vector<std::string> sheets(400, worksheet(cols + kOneCell));
    const std::string columnStyle = "<style:style style:name=\"co\" style:family=\"table-column\">"
                                    "<style:table-column-properties style:column-width=\"2.5cm\"/></style:style>";
    const std::string table = "<table:table table:name=\"Α\"><table:table-column table:style-name=\"co\" "
                              "table:number-columns-repeated=\"16384\"/><table:table-row><table:table-cell "
                              "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>";
    for (const auto& [name, bytes] : {std::pair{"widths.xlsx", xlsxPackage(sheets)},
                                      std::pair{"widths.ods", odsPackage(repeated(table, 400), columnStyle)}}) {
        const LoadResult loaded = loadMeasured(dir, name, bytes);
        ASSERT_TRUE(loaded.book) << name << ": " << loaded.error.toStdString();
        ASSERT_EQ(loaded.book->sheetCount(), 400) << name;
        const auto runs = loaded.book->sheet(399).columnWidths();
        ASSERT_EQ(runs.size(), 1u) << name;
        EXPECT_EQ(runs[0].first, 1) << name;
        EXPECT_EQ(runs[0].last, kMaxCols) << name;
    }
}

// A line of 20 million commas: the fields past the sheet's last column are counted,
// not kept.
TEST(SmallHostileFiles, ALineOfMillionsOfSeparatorsStaysSmall)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("commas.csv"));
    ASSERT_TRUE(writeFile(path, "a" + QByteArray(20'000'000, ',') + "x\n"));
    const testing_support::PeakMemory memory;
    const LoadResult loaded = loadWorkbook(path);
    testing_support::expectPeakGrowthBelow(memory, kHostileBound, "commas.csv");
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_EQ(loaded.book->activeSheet().value(1, 1), CellValue(QStringLiteral("a")));
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("πέρα από τη στήλη"))) << notesOf(loaded);
}

// 100 000 cell styles of every property the reader looks at (300 MB and more kept as
// texts), none of them used but the one a cell's own style inherits from: what they
// keep is the little the workbook shows or notes.
TEST(SmallHostileFiles, OdsStylesKeepOnlyWhatTheWorkbookShows)
{
    QTemporaryDir dir;
    std::string properties;
    for (const char* key : {"font-weight", "font-style", "color", "text-underline-style", "text-line-through-style",
                            "font-name", "font-size", "text-position", "background-color", "border", "border-bottom",
                            "border-top", "border-left", "border-right", "vertical-align", "wrap-option",
                            "rotation-angle", "shrink-to-fit", "text-align-source", "diagonal-bl-tr",
                            "diagonal-tl-br", "text-align", "margin-left", "column-width", "use-optimal-row-height",
                            "display", "tab-color"})
        properties += std::string(" ") + key + "=\"a\"";
    // Half of them common styles, half automatic ones, each part within its bound.
    const auto styles = [&properties](const std::string& prefix) {
        return numbered(50'000, [&](const std::string& n) {
            return "<style:style style:name=\"" + prefix + n + "\" style:family=\"table-cell\"><style:text-properties"
                + properties + "/></style:style>";
        });
    };
    const std::string own = styles("t")
        + "<style:style style:name=\"u\" style:family=\"table-cell\" style:parent-style-name=\"s49999\">"
          "<style:text-properties fo:font-weight=\"bold\" fo:color=\"#ff0000\"/></style:style>";
    const std::string common = styles("s");
    const std::string table = "<table:table table:name=\"Α\"><table:table-row><table:table-cell table:style-name=\"u\" "
                              "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>";
    const LoadResult loaded = loadMeasured(dir, "many-styles.ods", odsPackage(table, own, common));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const CellFormat format = loaded.book->activeSheet().format(1, 1);
    EXPECT_TRUE(format.bold);
    EXPECT_EQ(format.fontColour, ColourNumber{0x0000FF});
    // What the parent sets and the workbook cannot keep is told.
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("υπογραμμίσεις"))) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("περιγράμματα εκτός από το κάτω"))) << notesOf(loaded);
}

// Rows of a few bytes that stand for millions of cells: a row of 3 000 000 empty
// cells keeps only its filled ones, and one cell repeated over 2 000 000 places is
// stored once per place, in the workbook itself rather than in a copy of it.
TEST(SmallHostileFiles, OdsRowsStoreOnlyTheCellsTheyFill)
{
    QTemporaryDir dir;
    {
        const std::string row = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"7\"/>"
            + repeated("<table:table-cell/>", 3'000'000)
            + "<table:table-cell office:value-type=\"float\" office:value=\"8\"/></table:table-row>";
        const LoadResult loaded = loadMeasured(dir, "long-row.ods", odsPackage("<table:table table:name=\"Α\">" + row + "</table:table>"));
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        const Sheet& sheet = loaded.book->activeSheet();
        EXPECT_EQ(sheet.value(1, 1), CellValue(7.0));
        EXPECT_EQ(sheet.storedCells(), 1u);
        EXPECT_TRUE(hasNote(loaded, QStringLiteral("πέρα από τα όρια του φύλλου"))) << notesOf(loaded);
    }
    {
        // Eight cells in each of 250 000 rows: a copy of so many short rows is more
        // than the bound allows.
        const std::string table = "<table:table table:name=\"Α\"><table:table-row table:number-rows-repeated=\"250000\">"
                                  "<table:table-cell table:number-columns-repeated=\"8\" office:value-type=\"float\" "
                                  "office:value=\"1\"/></table:table-row></table:table>";
        const LoadResult loaded = loadMeasured(dir, "repeated-cell.ods", odsPackage(table));
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        const Sheet& sheet = loaded.book->activeSheet();
        EXPECT_EQ(sheet.storedCells(), 2'000'000u);
        EXPECT_EQ(sheet.value(250'000, 8), CellValue(1.0));
        EXPECT_EQ(sheet.usedRows(), 250'000);
    }
}

// Thousands of sheets with names of thousands of characters, each renamed: every
// quoted name is cut to one short line and the report to a few tens of lines, with
// the kinds of lost content before the notes about single sheets.
TEST(SmallHostileFiles, LoadReportsStayShort)
{
    QTemporaryDir dir;
    std::string tables = "<table:table table:name=\"Α\"><table:table-column table:visibility=\"collapse\"/></table:table>";
    tables += numbered(3000, [](const std::string& n) {
        return "<table:table table:name=\"Σ&#10;" + n + std::string(2000, 'x') + "\"/>";
    });
    tables += "<table:table table:name=\"" + std::string(3'000'000, 'y') + "\"/>";
    const LoadResult loaded = loadMeasured(dir, "names.ods", odsPackage(tables));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    ASSERT_EQ(loaded.lost.size(), reading::kMaxListedNotes);
    EXPECT_EQ(loaded.lost.front(), QStringLiteral("κρυφές στήλες"));
    // 1 kind and 3 001 renamed sheets, 39 of them listed.
    EXPECT_EQ(loaded.lost.back(), QStringLiteral("και 2963 ακόμη"));
    for (const QString& note : loaded.lost) {
        EXPECT_LT(note.size(), 200) << note.left(200).toStdString();
        EXPECT_FALSE(note.contains(u'\n')) << note.toStdString();
    }
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("'Σ 0") + QString(57, u'x') + QStringLiteral("…'"))) << notesOf(loaded);
}

}  // namespace workbook_small_hostile_test
