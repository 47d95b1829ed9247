// Files as other programs write them: an office suite's .xlsx and .ods, a Python
// library's .xlsx, CSVs written under a Greek locale. Each loads whole or reports
// exactly what it drops.

#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <optional>
#include <string>
#include <vector>

namespace workbook_other_programs_test {

using namespace workbook;
using namespace workbook_test;

namespace {

QString fixture(const char* name) { return QStringLiteral(ZARMETI_TEST_DATA "/") + QString::fromLatin1(name); }

constexpr ColourNumber kYellow = 0x00FFFF;  // red + 256·green
constexpr ColourNumber kRed = 0x0000FF;

// The point list of the fixtures: a header and two points.
void expectPointList(const Sheet& s, const char* file)
{
    EXPECT_EQ(s.name(), QStringLiteral("Σημεία")) << file;
    EXPECT_EQ(s.value(1, 1), CellValue(QStringLiteral("Κωδικός"))) << file;
    EXPECT_EQ(s.value(1, 3), CellValue(QStringLiteral("Y"))) << file;
    EXPECT_EQ(s.value(2, 1), CellValue(QStringLiteral("Σ1"))) << file;
    EXPECT_EQ(s.value(2, 2), CellValue(452310.125)) << file;
    EXPECT_EQ(s.value(2, 3), CellValue(4201234.5)) << file;
    EXPECT_EQ(s.value(3, 2), CellValue(-0.1)) << file;
    EXPECT_EQ(s.value(3, 3), CellValue(0.3)) << file;  // both writers wrote 0.1 + 0.2 as 0.3
    EXPECT_EQ(s.usedRows(), 3) << file;
}

}  // namespace

// The office suite's point list, as .xlsx and as .ods, and the Python library's:
// nothing is lost, so the .xlsx files may be saved over.
TEST(OtherPrograms, PointListsLoadWholeAndLoseNothing)
{
    for (const char* file : {"office_points.xlsx", "office_points.ods", "python_points.xlsx"}) {
        const LoadResult loaded = loadWorkbook(fixture(file));
        ASSERT_TRUE(loaded.book) << file << ": " << loaded.error.toStdString();
        EXPECT_TRUE(loaded.lost.empty()) << file << notesOf(loaded);
        expectPointList(loaded.book->activeSheet(), file);
        EXPECT_EQ(loaded.book->mustSaveUnderNewName(), QString::fromLatin1(file).endsWith(QStringLiteral(".ods")))
            << file;
    }
    // The office suite's header: bold, yellow, centred, a thin black bottom line;
    // column A 3.5 cm wide, B and C 2.5 cm: in the .ods 132 and 94 pixels at 96 per
    // inch; in the .xlsx the suite wrote the widths 15.62 and 11.16, at 7 pixels a
    // character 109 and 78 pixels.
    const std::pair<const char*, std::pair<double, double>> pixels[] = {{"office_points.ods", {132, 94}},
                                                                        {"office_points.xlsx", {109, 78}}};
    for (const auto& [file, width] : pixels) {
        const LoadResult loaded = loadWorkbook(fixture(file));
        const Sheet& s = loaded.book->activeSheet();
        const CellFormat header = s.format(1, 2);
        EXPECT_TRUE(header.bold) << file;
        EXPECT_EQ(header.fillColour, kYellow) << file;
        EXPECT_TRUE(header.bottomBorder) << file;
        EXPECT_EQ(header.align, HAlign::Centre) << file;
        EXPECT_TRUE(s.format(2, 2).isDefault()) << file;
        EXPECT_NEAR(s.columnWidth(1), (width.first - 5) / 7, 1e-9) << file;
        EXPECT_NEAR(s.columnWidth(3), (width.second - 5) / 7, 1e-9) << file;
    }
    // The Python library's: absolute part names, inline strings, a red bold font, a
    // fill, a bottom line and a width of 20 (with the padding).
    const LoadResult python = loadWorkbook(fixture("python_points.xlsx"));
    const Sheet& p = python.book->activeSheet();
    EXPECT_TRUE(p.format(1, 1).bold);
    EXPECT_EQ(p.format(1, 1).fontColour, kRed);
    EXPECT_EQ(p.format(1, 2).fillColour, kYellow);
    EXPECT_TRUE(p.format(1, 3).bottomBorder);
    EXPECT_NEAR(p.columnWidth(1), (140 - 5) / 7.0, 1e-9);
}

// An .ods with rows repeated, texts with repeated spaces, a tab and a line break, a
// time of day, a formula with a text result and a named range.
TEST(OtherPrograms, OdsKeepsRepeatedRowsAndTheWhiteSpaceOfTexts)
{
    const LoadResult loaded = loadWorkbook(fixture("hand_features.ods"));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    EXPECT_EQ(s.name(), QStringLiteral("Στοιχεία"));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(s.value(row, 1), CellValue(QStringLiteral("ίδιο"))) << row;
        EXPECT_EQ(s.value(row, 2), CellValue(7.0)) << row;
        EXPECT_EQ(s.value(row, 3), CellValue(7.0)) << row;
    }
    EXPECT_EQ(s.value(5, 1), CellValue(QStringLiteral("α   β\tγ\nδ")));
    EXPECT_EQ(s.value(5, 2), CellValue(QStringLiteral("13:45:30")));
    EXPECT_EQ(s.value(5, 3), CellValue(QStringLiteral("Σ9")));
    EXPECT_NEAR(s.columnWidth(1), (std::round(5 / 2.54 * 96) - 5) / 7, 1e-9);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("ονομασμένες περιοχές"))) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("ώρες"))) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)"))) << notesOf(loaded);
    EXPECT_EQ(loaded.lost.size(), 4u) << notesOf(loaded);  // and the time's number format

    // The office suite's own file of the same content (it writes the rows out and
    // drops the tab and the line break of a hand-written cell when it reads it).
    const LoadResult office = loadWorkbook(fixture("office_features.ods"));
    ASSERT_TRUE(office.book) << office.error.toStdString();
    const Sheet& o = office.book->activeSheet();
    EXPECT_EQ(o.value(4, 3), CellValue(7.0));
    EXPECT_EQ(o.value(5, 2), CellValue(QStringLiteral("13:45:30")));
    EXPECT_EQ(o.value(5, 3), CellValue(QStringLiteral("Σ9")));
    EXPECT_EQ(office.lost, loaded.lost) << notesOf(office);
}

// Formulas no program has computed yet stay empty and are reported as such;
// borders the workbook cannot keep are reported.
TEST(OtherPrograms, FormulasWithoutAValueAndOtherBordersAreReported)
{
    const LoadResult loaded = loadWorkbook(fixture("python_formulas.xlsx"));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    EXPECT_EQ(s.value(1, 1), CellValue(2.0));
    EXPECT_EQ(s.value(2, 1), CellValue());
    EXPECT_EQ(s.value(1, 2), CellValue(QStringLiteral("κελί")));
    EXPECT_TRUE(s.format(1, 2).bottomBorder);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("τύποι χωρίς αποθηκευμένη τιμή"))) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("περιγράμματα άλλα από λεπτό μαύρο κάτω"))) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("περιγράμματα εκτός από το κάτω"))) << notesOf(loaded);
    EXPECT_EQ(loaded.lost.size(), 3u) << notesOf(loaded);
    EXPECT_TRUE(loaded.book->mustSaveUnderNewName());
}

// A selection of several ranges, as a Ctrl-selection leaves it, and empty
// protection and name lists, as some writers always write them.
TEST(OtherPrograms, SeveralSelectedRangesAndEmptyListsOpen)
{
    QTemporaryDir dir;
    Workbook book;
    book.activeSheet().setValue(1, 1, 1.0);
    const QString path = dir.filePath(QStringLiteral("ranges.xlsx"));
    writeFile(path, rewritten(*xlsxBytes(book), [](const std::string& name, std::string& xml) {
                  if (name == "xl/worksheets/sheet1.xml")
                      replaceAll(xml, "<sheetView workbookViewId=\"0\" tabSelected=\"1\">",
                                 "<sheetView workbookViewId=\"0\" tabSelected=\"1\"><selection activeCell=\"C3\" "
                                 "sqref=\"A1:A2 C3 E5:F6\"/>");
                  if (name == "xl/workbook.xml") {
                      replaceAll(xml, "<bookViews>", "<workbookProtection/><bookViews>");
                      replaceAll(xml, "</sheets>", "</sheets><definedNames/>");
                  }
              }));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lost.empty()) << notesOf(loaded);
    EXPECT_EQ(loaded.book->activeSheet().activeCell(), (CellAddress{3, 3}));
    EXPECT_EQ(loaded.book->activeSheet().selection(), (CellRange{3, 3, 3, 3}));
}

// CSVs as written under a Greek locale: ";" between fields, decimal commas, CRLF,
// a quoted last field over two lines, a code with a leading zero; once in UTF-8
// with a byte order mark and once in the Greek code page.
TEST(OtherPrograms, GreekLocaleCsvFiles)
{
    for (const char* file : {"greek_semicolon_crlf.csv", "greek_windows1253.csv"}) {
        const LoadResult loaded = loadWorkbook(fixture(file));
        ASSERT_TRUE(loaded.book) << file << ": " << loaded.error.toStdString();
        const Sheet& s = loaded.book->activeSheet();
        EXPECT_EQ(s.value(1, 1), CellValue(QStringLiteral("Κωδικός"))) << file;
        EXPECT_EQ(s.value(1, 3), CellValue(QStringLiteral("Y"))) << file;
        EXPECT_EQ(s.value(2, 2), CellValue(452310.125)) << file;
        EXPECT_EQ(s.value(2, 3), CellValue(4201234.5)) << file;
        EXPECT_EQ(s.value(3, 1), CellValue(QStringLiteral("0123"))) << file;
        EXPECT_EQ(s.value(3, 2), CellValue(-0.5)) << file;
        EXPECT_EQ(s.value(3, 3), CellValue(QStringLiteral("τέλος\nγραμμής"))) << file;
        EXPECT_EQ(s.usedRows(), 3) << file;
        EXPECT_TRUE(loaded.book->mustSaveUnderNewName()) << file;
    }
    EXPECT_TRUE(loadWorkbook(fixture("greek_semicolon_crlf.csv")).lost.empty());
    EXPECT_TRUE(hasNote(loadWorkbook(fixture("greek_windows1253.csv")), QStringLiteral("Windows-1253")));
}

TEST(OtherPrograms, CsvSeparatorsQuotesAndLimits)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int row, col;
        CellValue value;
        const char* note;  // a part of the one note expected, or nullptr for none
    };
    const QByteArray wide = QByteArray("x,").repeated(kMaxCols) + "past\n";
    // A Greek setup's "Unicode text": UTF-16 with its mark, tab-separated, decimal comma.
    const QString greekTabs = QStringLiteral("Σημείο\tX\nΣ1\t500123,456\n");
    const QByteArray utf16 = QByteArray("\xFF\xFE")
        + QByteArray(reinterpret_cast<const char*>(greekTabs.utf16()), greekTabs.size() * 2);
    const Case cases[] = {
        {"comma", "P1,100.5,\"12,5\"\n", 1, 3, QStringLiteral("12,5"), nullptr},
        {"comma number", "P1,100.5,-3\n", 1, 2, 100.5, nullptr},
        {"tab: the comma is the decimal one", "P1\t100,5\t7\nP2\t1\t2\n", 1, 2, 100.5, nullptr},
        {"UTF-16 with tabs", utf16, 2, 2, 500123.456, nullptr},
        {"semicolon", "a;b\n1,25;2\n", 2, 1, 1.25, nullptr},
        {"CR only", "a;1\rb;2\r", 2, 2, 2.0, nullptr},
        {"quote in quotes", "\"say \"\"hi\"\"\";1\n", 1, 1, QStringLiteral("say \"hi\""), nullptr},
        {"quoted last field and CRLF", "a,\"b\"\r\nc,d\r\n", 2, 2, QStringLiteral("d"), nullptr},
        {"unterminated quote", "a;\"open\nrest;of;file\n", 1, 2, QStringLiteral("open\nrest;of;file\n"),
         "εισαγωγικά που ανοίγουν στη γραμμή 1"},
        {"zeros", "0;00;0.5;-012\n", 1, 4, QStringLiteral("-012"), nullptr},
        {"columns past the limit", wide, 1, kMaxCols, QStringLiteral("x"), "πέρα από τη στήλη"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case.csv"));
        writeFile(path, c.bytes);
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.name;
        EXPECT_EQ(loaded.book->activeSheet().value(c.row, c.col), c.value) << c.name;
        if (c.note) {
            EXPECT_EQ(loaded.lost.size(), 1u) << c.name << notesOf(loaded);
            EXPECT_TRUE(hasNote(loaded, QString::fromUtf8(c.note))) << c.name << notesOf(loaded);
        } else {
            EXPECT_TRUE(loaded.lost.empty()) << c.name << notesOf(loaded);
        }
    }
}

// Sheet names that a file cannot hold, as an .ods may give them: renamed at load
// and reported, so that every save and every recovery copy can be written.
TEST(OtherPrograms, SheetNamesThatCannotBeWrittenAreRenamedAndReported)
{
    const std::string longName(40, 'L');
    std::string tables;
    for (const std::string& name : {std::string("Όδευση"), std::string("ΌΔΕΥΣΗ"), longName, std::string("α/β"),
                                    std::string("'άκρα'")})
        tables += "<table:table table:name=\"" + name
            + "\"><table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
              "</table:table-row></table:table>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.ods"));
    writeFile(path, odsPackage(tables));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Workbook& book = *loaded.book;
    ASSERT_EQ(book.sheetCount(), 5);
    EXPECT_EQ(book.sheet(0).name(), QStringLiteral("Όδευση"));
    EXPECT_EQ(book.sheet(1).name(), QStringLiteral("ΌΔΕΥΣΗ (2)"));
    EXPECT_EQ(book.sheet(2).name(), QString::fromStdString(std::string(31, 'L')));
    EXPECT_EQ(book.sheet(3).name(), QStringLiteral("α_β"));
    EXPECT_EQ(book.sheet(4).name(), QStringLiteral("άκρα"));
    EXPECT_EQ(loaded.lost.size(), 4u) << notesOf(loaded);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("'α/β'"))) << notesOf(loaded);
    for (int i = 0; i < book.sheetCount(); ++i)
        EXPECT_EQ(book.sheet(i).value(1, 1), CellValue(1.0)) << i;
    EXPECT_TRUE(saveXlsx(book, dir.filePath(QStringLiteral("names.xlsx"))).ok);
}

// An office suite's .xlsx of one sheet with its page layout: margins, paper, header
// and footer, a column break and print titles are kept, written back in a worksheet's
// order and on the sheet's present name; the printer driver's own settings, a part
// of the package the workbook does not keep, are reported.
TEST(OtherPrograms, PageLayoutIsKeptAndWrittenBack)
{
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rels = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string layout =
        "<printOptions gridLines=\"true\" horizontalCentered=\"false\"/>"
        "<pageMargins left=\"0.7875\" right=\"0.7875\" top=\"1.05\" bottom=\"1.05\" header=\"0.7875\" footer=\"0.7875\"/>"
        "<pageSetup paperSize=\"9\" orientation=\"landscape\" firstPageNumber=\"1\"/>"
        "<headerFooter differentFirst=\"false\"><oddHeader>&amp;C&amp;&quot;Times New Roman,Regular&quot;&amp;12&amp;A</oddHeader>"
        "<oddFooter>&amp;C&amp;12Σελίδα &amp;P</oddFooter></headerFooter>"
        "<colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"3\" man=\"true\" max=\"1048575\"/></colBreaks>";
    auto packageWith = [&](const std::string& pageSetupExtra) {
        std::string sheet = "<worksheet " + main + "><sheetPr><pageSetUpPr fitToPage=\"false\"/></sheetPr><sheetData>"
            "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>" + layout + "</worksheet>";
        replaceAll(sheet, "firstPageNumber=\"1\"/>", "firstPageNumber=\"1\"" + pageSetupExtra + "/>");
        return package({{"_rels/.rels", "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\"" + type
                                            + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                        {"xl/workbook.xml", "<workbook " + main + "><sheets><sheet name=\"Σημεία 1\" sheetId=\"1\" "
                                                "r:id=\"rId1\"/></sheets><definedNames><definedName "
                                                "name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'Σημεία 1'!$A:$A,"
                                                "'Σημεία 1'!$1:$2</definedName></definedNames></workbook>"},
                        {"xl/_rels/workbook.xml.rels", "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\""
                                                           + type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                                           "</Relationships>"},
                        {"xl/worksheets/sheet1.xml", sheet}});
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.xlsx"));
    ASSERT_TRUE(writeFile(path, packageWith("")));
    LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lost.empty()) << notesOf(loaded);
    const PageLayout kept = loaded.book->sheet(0).pageLayout();
    EXPECT_EQ(kept.printTitles, "$A:$A,$1:$2");
    ASSERT_EQ(kept.elements.size(), 6u);
    EXPECT_EQ(kept.elements[4].children[1].text, "&C&12Σελίδα &P");

    ASSERT_TRUE(loaded.book->renameSheet(0, QStringLiteral("Οδευση's")));
    ASSERT_TRUE(saveXlsx(*loaded.book, path).ok);
    const QByteArray saved = readAll(path);
    const ZipReader zip(saved);
    const std::string sheetXml = zip.read("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("<sheetPr><pageSetUpPr fitToPage=\"false\"/></sheetPr>"), std::string::npos);
    EXPECT_NE(sheetXml.find("</sheetData>" + layout + "</worksheet>"), std::string::npos) << sheetXml;
    EXPECT_NE(zip.read("xl/workbook.xml").find("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">"
                                              "'Οδευση''s'!$A:$A,'Οδευση''s'!$1:$2</definedName>"),
              std::string::npos);
    loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lost.empty()) << notesOf(loaded);
    EXPECT_EQ(loaded.book->sheet(0).pageLayout(), kept);

    ASSERT_TRUE(writeFile(path, packageWith(" r:id=\"rId1\"")));
    loaded = loadWorkbook(path);
    EXPECT_TRUE(hasNote(loaded, QStringLiteral("εκτυπωτή"))) << notesOf(loaded);
    EXPECT_EQ(loaded.book->sheet(0).pageLayout(), kept);
    // The office suite's own file: its layout comes back as the suite wrote it.
    const QByteArray original = readAll(fixture("office_points.xlsx"));
    const std::string originalSheet = ZipReader(original).read("xl/worksheets/sheet1.xml");
    const std::size_t layoutStart = originalSheet.find("<printOptions");
    ASSERT_NE(layoutStart, std::string::npos);
    loaded = loadWorkbook(fixture("office_points.xlsx"));
    ASSERT_TRUE(saveXlsx(*loaded.book, path).ok);
    const QByteArray resaved = readAll(path);
    EXPECT_NE(ZipReader(resaved).read("xl/worksheets/sheet1.xml").find(originalSheet.substr(layoutStart)),
              std::string::npos);
}

// A spreadsheet the office suite converted: its number style for negative numbers
// is red, and that red belongs to no cell style, the default one included.
TEST(OtherPrograms, PropertiesOfANumberStyleStayInIt)
{
    const std::string styles =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style><number:number-style style:name=\"N2\"><style:text-properties fo:color=\"#ff0000\"/>"
        "<number:number/></number:number-style><style:style style:name=\"ce2\" style:family=\"table-cell\"/>";
    const std::string table = "<table:table table:name=\"Α\"><table:table-row><table:table-cell table:style-name=\"ce1\" "
                              "office:value-type=\"float\" office:value=\"-1\"/><table:table-cell table:style-name=\"ce2\" "
                              "office:value-type=\"float\" office:value=\"2\"/></table:table-row>"
                              "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
                              "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("converted.ods"));
    ASSERT_TRUE(writeFile(path, odsPackage(table, styles)));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    CellFormat bold;
    bold.bold = true;
    EXPECT_EQ(s.format(1, 1), bold);
    EXPECT_TRUE(s.format(1, 2).isDefault());
    EXPECT_EQ(s.usedRows(), 1);
    EXPECT_TRUE(loaded.lost.empty()) << notesOf(loaded);
}

// An .ods as the office suite writes a workbook that began elsewhere: its "Default"
// cell style, which whole rows and columns name, carries the document's own font
// and black text. Neither changes what the workbook shows or saves: no note. A cell
// in another font, and whole columns with a fill, are still told.
TEST(OtherPrograms, OdsDocumentFontAndBlackTextOfWholeRowsAreNoLoss)
{
    const std::string common =
        "<style:default-style style:family=\"table-cell\"><style:text-properties style:font-name=\"DejaVu Sans\" "
        "fo:font-size=\"10pt\"/></style:default-style>"
        "<style:style style:name=\"Default\" style:family=\"table-cell\"><style:table-cell-properties "
        "style:vertical-align=\"bottom\"/><style:text-properties fo:color=\"#000000\" style:font-name=\"Calibri\" "
        "fo:font-size=\"11pt\"/></style:style>";
    const std::string automatic =
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties fo:font-weight=\"bold\" style:font-name=\"Calibri\"/></style:style>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties style:font-name=\"Cambria\"/></style:style>"
        "<style:style style:name=\"ce3\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>";
    const auto table = [](const std::string& headerStyle, const std::string& columnStyle) {
        return "<table:table table:name=\"Σημεία\"><table:table-column table:number-columns-repeated=\"16384\" "
               "table:default-cell-style-name=\"" + columnStyle + "\"/><table:table-row>"
               "<table:table-cell table:style-name=\"" + headerStyle + "\" office:value-type=\"string\"><text:p>X</text:p>"
               "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"1.5\"/>"
               "<table:table-cell table:number-columns-repeated=\"16382\"/></table:table-row>"
               "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
               "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>";
    };
    struct Case {
        const char* name;
        std::string tables;
        const char* note;  // nullptr: nothing is lost
    };
    const Case cases[] = {
        {"document font", table("ce1", "Default"), nullptr},
        {"another font", table("ce2", "Default"), "γραμματοσειρές"},
        {"filled columns", table("ce1", "ce3"), "μορφές ολόκληρων γραμμών ή στηλών"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("suite.ods"));
        ASSERT_TRUE(writeFile(path, odsPackage(c.tables, automatic, common)));
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.name << ": " << loaded.error.toStdString();
        const Sheet& sheet = loaded.book->activeSheet();
        EXPECT_EQ(sheet.value(1, 2), CellValue(1.5)) << c.name;
        EXPECT_EQ(sheet.storedCells(), 2u) << c.name;
        if (c.note) {
            EXPECT_EQ(loaded.lost.size(), 1u) << c.name << notesOf(loaded);
            EXPECT_TRUE(hasNote(loaded, QString::fromUtf8(c.note))) << c.name << notesOf(loaded);
        } else {
            EXPECT_TRUE(loaded.lost.empty()) << c.name << notesOf(loaded);
            EXPECT_TRUE(sheet.format(1, 1).bold) << c.name;
        }
    }
}

namespace {

// A settings part as the office suite writes it: the items of the views (one or
// more entries of "Views") and of the document's configuration.
std::string suiteSettings(const std::string& views, const std::string& configuration)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-settings xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" office:version=\"1.3\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item config:name=\"VisibleAreaTop\" "
           "config:type=\"int\">0</config:config-item>"
        + (views.empty() ? std::string() : "<config:config-item-map-indexed config:name=\"Views\">" + views
                                               + "</config:config-item-map-indexed>")
        + "</config:config-item-set><config:config-item-set config:name=\"ooo:configuration-settings\">" + configuration
        + "</config:config-item-set></office:settings></office:document-settings>";
}

std::string settingsItem(const char* name, const char* value)
{
    return std::string("<config:config-item config:name=\"") + name + "\" config:type=\"string\">" + value
        + "</config:config-item>";
}

std::string suiteMeta(const std::string& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-meta xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" office:version=\"1.3\"><office:meta>"
           "<meta:creation-date>2026-01-02T10:00:00</meta:creation-date><meta:generator>Suite/7.4</meta:generator>"
        + elements + "<meta:document-statistic meta:table-count=\"2\"/></office:meta></office:document-meta>";
}

// Two sheets, Α written right to left; one number in each.
const std::string kTwoDirectionsTables =
    "<table:table table:name=\"Α\" table:style-name=\"ta1\"><table:table-row><table:table-cell "
    "office:value-type=\"float\" office:value=\"0\"/></table:table-row></table:table>"
    "<table:table table:name=\"Β\" table:style-name=\"ta2\"><table:table-row><table:table-cell "
    "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>";
const std::string kTwoDirectionsStyles =
    "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties table:display=\"true\" "
    "style:writing-mode=\"rl-tb\"/></style:style><style:style style:name=\"ta2\" style:family=\"table\">"
    "<style:table-properties table:display=\"true\" style:writing-mode=\"lr-tb\"/></style:style>";

}  // namespace

// The office suite writes a part of custom properties into every .xlsx, empty when
// the document has none: such a file loses nothing and is saved over in place. A part
// that lists a property, or one that cannot be read, is told.
TEST(OtherPrograms, AnEmptyCustomPropertiesPartIsNoLoss)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Properties "
                             "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
                             "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">";
    struct Case {
        const char* name;
        std::string part;
        bool lost;
    };
    const Case cases[] = {
        {"empty, as the suite writes it", head + "</Properties>", false},
        {"one property",
         head + "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Έργο\">"
                "<vt:lpwstr>Κτηματολόγιο</vt:lpwstr></property></Properties>",
         true},
        {"not XML", head.substr(0, head.size() - 1), true},
    };
    Workbook book;
    book.activeSheet().setValue(1, 1, 1.0);
    const QByteArray plain = *xlsxBytes(book);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("custom.xlsx"));
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(path, withParts(plain, {{"docProps/custom.xml", c.part}})));
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.book->sheet(0).value(1, 1), CellValue(1.0)) << c.name;
        EXPECT_EQ(loaded.lost, c.lost ? std::vector<QString>{QStringLiteral("προσαρμοσμένες ιδιότητες του εγγράφου")}
                                      : std::vector<QString>{})
            << c.name << notesOf(loaded);
        EXPECT_EQ(loaded.book->mustSaveUnderNewName(), c.lost) << c.name;
    }
}

// An .ods keeps how its sheets are shown and the document's properties as an .xlsx
// does, and the .xlsx saved from it carries them: a sheet's own settings before the
// first view's, and those before the document's (all an unattended conversion
// writes); the first author, else the last; the category as the suite keeps an
// .xlsx file's.
TEST(OtherPrograms, OdsViewSettingsAndPropertiesSurviveASaveAsXlsx)
{
    const std::string views =
        "<config:config-item-map-entry>" + settingsItem("ViewId", "view1")
        + "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry config:name=\"Α\">"
        + settingsItem("CursorPositionX", "1") + settingsItem("CursorPositionY", "2") + settingsItem("ZoomType", "0")
        + settingsItem("ZoomValue", "150") + settingsItem("ShowGrid", "false")
        + "</config:config-item-map-entry><config:config-item-map-entry config:name=\"Β\">" + settingsItem("ZoomType", "0")
        + settingsItem("ZoomValue", "100") + settingsItem("ShowGrid", "true")
        + "</config:config-item-map-entry></config:config-item-map-named>" + settingsItem("ActiveTable", "Β")
        + settingsItem("ShowZeroValues", "false") + settingsItem("GridColor", "12632256")
        + settingsItem("HasColumnRowHeaders", "true") + settingsItem("ShowPageBreakPreview", "false")
        + "</config:config-item-map-entry><config:config-item-map-entry>" + settingsItem("ActiveTable", "Α")
        + settingsItem("ShowZeroValues", "true") + "</config:config-item-map-entry>";
    const std::string fullMeta = suiteMeta(
        "<meta:initial-creator>Γ. Μηχανικός</meta:initial-creator><dc:title>Οριζοντιογραφία</dc:title>"
        "<dc:description>Σημεία &amp; στάσεις</dc:description><dc:subject>Αποτύπωση</dc:subject>"
        "<dc:creator>Άλλος</dc:creator><meta:keyword>κτηματολόγιο</meta:keyword><meta:keyword>εμβαδά</meta:keyword>"
        "<meta:user-defined meta:name=\"AppVersion\">3.0</meta:user-defined>"
        "<meta:user-defined meta:name=\"OOXMLCorePropertyCategory\">Μελέτες</meta:user-defined>");
    struct Case {
        const char* name;
        std::string settings, meta;
        SheetView a, b;
        int active;
        CellAddress cursorOfA;
        DocumentProperties properties;
    };
    const Case cases[] = {
        {"views", suiteSettings(views, settingsItem("ShowGrid", "false") + settingsItem("ShowZeroValues", "true")),
         fullMeta, SheetView{150, false, false, true}, SheetView{100, true, false, false}, 1, CellAddress{3, 2},
         DocumentProperties{QStringLiteral("Οριζοντιογραφία"), QStringLiteral("Αποτύπωση"),
                            QStringLiteral("Γ. Μηχανικός"), QStringLiteral("κτηματολόγιο, εμβαδά"),
                            QStringLiteral("Σημεία & στάσεις"), QStringLiteral("Μελέτες")}},
        {"document only",
         suiteSettings({}, settingsItem("GridColor", "12632256") + settingsItem("ShowGrid", "false")
                               + settingsItem("ShowZeroValues", "false")),
         suiteMeta("<dc:creator>Άλλος</dc:creator>"), SheetView{100, false, false, true},
         SheetView{100, false, false, false}, 0, CellAddress{1, 1}, DocumentProperties{{}, {}, QStringLiteral("Άλλος"), {}, {}, {}}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString odsPath = dir.filePath(QStringLiteral("views.ods"));
        ASSERT_TRUE(writeFile(odsPath, odsPackage(kTwoDirectionsTables, kTwoDirectionsStyles, {},
                                                  {{"settings.xml", c.settings}, {"meta.xml", c.meta}})));
        const LoadResult ods = loadWorkbook(odsPath);
        ASSERT_TRUE(ods.book) << c.name << ": " << ods.error.toStdString();
        EXPECT_TRUE(ods.lost.empty()) << c.name << notesOf(ods);
        EXPECT_EQ(ods.book->activeIndex(), c.active) << c.name;
        EXPECT_EQ(ods.book->sheet(0).activeCell(), c.cursorOfA) << c.name;
        const QString xlsxPath = dir.filePath(QStringLiteral("views.xlsx"));
        ASSERT_TRUE(saveXlsx(*ods.book, xlsxPath).ok) << c.name;
        const LoadResult xlsx = loadWorkbook(xlsxPath);
        ASSERT_TRUE(xlsx.book) << c.name << ": " << xlsx.error.toStdString();
        EXPECT_TRUE(xlsx.lost.empty()) << c.name << notesOf(xlsx);
        for (const LoadResult* loaded : {&ods, &xlsx}) {
            EXPECT_EQ(loaded->book->sheet(0).view(), c.a) << c.name;
            EXPECT_EQ(loaded->book->sheet(1).view(), c.b) << c.name;
            EXPECT_EQ(loaded->book->properties(), c.properties) << c.name;
        }
    }
}

// View settings and document properties of an .ods that the workbook cannot keep
// are told; properties that cannot be read are told too, and the sheets load.
TEST(OtherPrograms, OdsViewSettingsAndPropertiesTheWorkbookCannotKeepAreTold)
{
    const std::string oneTable = "<config:config-item-map-entry><config:config-item-map-named config:name=\"Tables\">"
                                 "<config:config-item-map-entry config:name=\"Α\">%1</config:config-item-map-entry>"
                                 "</config:config-item-map-named></config:config-item-map-entry>";
    const auto tableItems = [&](const std::string& items) {
        std::string views = oneTable;
        replaceAll(views, "%1", items);
        return suiteSettings(views, {});
    };
    struct Case {
        const char* name;
        std::string settings, meta;
        const char* note;
    };
    const Case cases[] = {
        {"another grid colour", suiteSettings({}, settingsItem("GridColor", "255")), suiteMeta({}), "ρυθμίσεις προβολής"},
        {"no headers", suiteSettings({}, settingsItem("HasColumnRowHeaders", "false")), suiteMeta({}),
         "ρυθμίσεις προβολής"},
        {"page break view", tableItems(settingsItem("ShowPageBreakPreview", "true")), suiteMeta({}),
         "ρυθμίσεις προβολής"},
        {"a property of the user's", suiteSettings({}, {}),
         suiteMeta("<meta:user-defined meta:name=\"Προθεσμία\">Μάιος</meta:user-defined>"),
         "προσαρμοσμένες ιδιότητες του εγγράφου"},
        {"a template", suiteSettings({}, {}),
         suiteMeta("<meta:template xlink:type=\"simple\" xlink:href=\"../πρότυπο.ots\"/>"),
         "ιδιότητες του εγγράφου εκτός από"},
        {"properties that are no XML", suiteSettings({}, {}), suiteMeta("<dc:title xml:lang=el>Α</dc:title>"),
         "ιδιότητες του εγγράφου που δεν διαβάζονται"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("told.ods"));
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(path, odsPackage(kTwoDirectionsTables, kTwoDirectionsStyles, {},
                                               {{"settings.xml", c.settings}, {"meta.xml", c.meta}})));
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.book->sheet(1).value(1, 1), CellValue(1.0)) << c.name;
        ASSERT_EQ(loaded.lost.size(), 1u) << c.name << notesOf(loaded);
        EXPECT_TRUE(loaded.lost[0].startsWith(QString::fromUtf8(c.note))) << c.name << notesOf(loaded);
    }
}

// The office suite's number formats: a fixed count of decimals ("0.000", defined
// among the common styles and named by a cell's own style) is kept and shows as it
// did, in the .xlsx saved from it too; the plain number is no format; formats the
// workbook cannot show are told.
TEST(OtherPrograms, OdsFixedDecimalsAreKept)
{
    const std::string number = "<number:number number:min-integer-digits=\"1\" ";
    const std::string threeDecimals = number + "number:decimal-places=\"3\" number:min-decimal-places=\"3\"/>";
    struct Case {
        const char* name;
        std::string style;  // what the number style holds
        std::optional<std::uint8_t> decimals;
        const char* shown;
    };
    const Case cases[] = {
        {"0.000", threeDecimals, 3, "12.500"},
        {"0.000 without its fewest decimals", number + "number:decimal-places=\"3\"/>", 3, "12.500"},
        {"0", number + "number:decimal-places=\"0\" number:min-decimal-places=\"0\"/>", 0, "13"},
        {"the plain number", number + "/>", std::nullopt, "12.5"},
        {"#,##0.000", number + "number:decimal-places=\"3\" number:grouping=\"true\"/>", std::nullopt, nullptr},
        {"0.0##", number + "number:decimal-places=\"3\" number:min-decimal-places=\"1\"/>", std::nullopt, nullptr},
        {"#.000", "<number:number number:min-integer-digits=\"0\" number:decimal-places=\"3\"/>", std::nullopt, nullptr},
        {"red 0.000", "<style:text-properties fo:color=\"#ff0000\"/>" + threeDecimals, std::nullopt, nullptr},
        {"0.000E+00",
         "<number:scientific-number number:decimal-places=\"3\" number:min-integer-digits=\"1\" "
         "number:min-exponent-digits=\"2\"/>",
         std::nullopt, nullptr},
    };
    const std::string cellStyle = "<style:style style:name=\"ce1\" style:family=\"table-cell\" "
                                  "style:parent-style-name=\"Default\" style:data-style-name=\"N144\"/>";
    const std::string table = "<table:table table:name=\"Α\"><table:table-row><table:table-cell table:style-name=\"ce1\" "
                              "office:value-type=\"float\" office:value=\"12.5\"/></table:table-row></table:table>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("decimals.ods"));
    for (const Case& c : cases) {
        const std::string common = "<number:number-style style:name=\"N144\">" + c.style + "</number:number-style>"
                                   "<style:style style:name=\"Default\" style:family=\"table-cell\"/>";
        ASSERT_TRUE(writeFile(path, odsPackage(table, cellStyle, common)));
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.name << ": " << loaded.error.toStdString();
        const Sheet& sheet = loaded.book->sheet(0);
        EXPECT_EQ(sheet.value(1, 1), CellValue(12.5)) << c.name;
        EXPECT_EQ(sheet.format(1, 1).decimals, c.decimals) << c.name;
        if (c.shown) {
            EXPECT_TRUE(loaded.lost.empty()) << c.name << notesOf(loaded);
            EXPECT_EQ(sheet.text(1, 1), QString::fromLatin1(c.shown)) << c.name;
        } else {
            EXPECT_EQ(loaded.lost, std::vector<QString>{QStringLiteral("μορφές αριθμών")}) << c.name << notesOf(loaded);
        }
    }

    ASSERT_TRUE(writeFile(path, odsPackage(table, cellStyle, "<number:number-style style:name=\"N144\">" + threeDecimals
                                                                 + "</number:number-style>")));
    const QString saved = dir.filePath(QStringLiteral("decimals.xlsx"));
    ASSERT_TRUE(saveXlsx(*loadWorkbook(path).book, saved).ok);
    const LoadResult again = loadWorkbook(saved);
    ASSERT_TRUE(again.book) << again.error.toStdString();
    EXPECT_TRUE(again.lost.empty()) << notesOf(again);
    EXPECT_EQ(again.book->sheet(0).text(1, 1), QStringLiteral("12.500"));
}

}  // namespace workbook_other_programs_test
