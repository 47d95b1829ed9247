// Workbook files: round trips, other formats, lossy files, failing saves.

#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_files.h"
#include "testing/file_bytes.h"

#include "testing/greek_locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <functional>
#include <limits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace workbook_files_test {

using namespace workbook;

namespace {

using testing_support::readAll;
using testing_support::writeFile;

}  // namespace

// Both the save and the load run while the C library writes a comma as its decimal sign. Number
// code that followed the locale would write 1234.5 as "1234,5" into the file, or stop reading
// "1234.5" at the point, and the values below would differ.
TEST(WorkbookFiles, NumbersAndWidthsSurviveASaveAndLoadUnderACommaLocale)
{
    QTemporaryDir dir;
    Workbook book;
    book.activeSheet().setValue(1, 1, 1234.5);
    book.activeSheet().setValue(2, 1, -0.125);
    book.activeSheet().setColumnWidth(1, 25.5);
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    {
        // The C library's numeric form as Qt sets it from a Greek user's environment.
        ScopedGreekLocale greek(LC_NUMERIC);
        // These asserts guard the test's own premise. Where the Greek locale is not installed, or
        // does not change how C formats numbers, the test stops here with a failure instead of
        // passing without having tried a comma.
        ASSERT_TRUE(greek.active()) << greek.error();
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5");
        const FileResult saved = saveXlsx(book, path);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        // A null second argument queries the locale without setting it. The check stands between
        // save and load, so a save that switched to another locale and did not switch back is
        // caught before the load runs.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "el_GR.UTF-8");  // the program's locale stays

        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
        EXPECT_EQ(loaded.book->activeSheet().value(1, 1), CellValue(1234.5));
        EXPECT_EQ(loaded.book->activeSheet().value(2, 1), CellValue(-0.125));
        // A width of 25.5 characters is 25.5 × 7 + 5 = 183.5 pixels, which a file of whole pixels
        // cannot give back exactly. 183 or 184 pixels read back as about 25.43 or 25.57, both
        // within the 1/7 allowed.
        EXPECT_NEAR(loaded.book->activeSheet().columnWidth(1), 25.5, 1.0 / 7);
    }
}

// The second sheet is the one filled, selected and made active, so a load that fell back on the
// first sheet, the first cell or default formats would fail instead of matching by chance.
TEST(WorkbookFiles, XlsxRoundTripKeepsValuesFormatsWidthsAndCursor)
{
    QTemporaryDir dir;
    Workbook book({QStringLiteral("Φύλλο1"), QStringLiteral("Όδευση 1")});
    Sheet& s = book.sheet(1);
    s.setValue(1, 1, QStringLiteral("Συνόρθωση όδευσης"));
    s.setValue(2, 2, 1234.5678901234);
    s.setValue(3, 1, -0.001);
    s.setValue(3, 2, QStringLiteral("1234.56"));  // a number text stays a text
    // Colours hold red in the lowest byte: 0x0000FF is red, and 0xC0FFFF is red 255, green 255 and
    // blue 192. The last entry sets black text as 0u where others leave {}, so a colour of zero
    // has to come back equal to what was set.
    const CellFormat formats[] = {
        {true, false, false, HAlign::General, {}, {}, {}},
        {false, true, false, HAlign::General, {}, {}, {}},
        {false, false, true, HAlign::General, {}, {}, {}},
        {false, false, false, HAlign::Centre, {}, {}, {}},
        {false, false, false, HAlign::General, 0x0000FFu, {}, {}},       // red text
        {false, false, false, HAlign::General, {}, 0xC0FFFFu, {}},       // light yellow fill
        {true, true, true, HAlign::Centre, 0xFFFFFFu, 0xFFFFFFu, {}},    // hidden on white
        {false, false, false, HAlign::General, 0u, 0x123456u, {}},       // black on a colour
    };
    // Format i goes to row 5, column i + 1, with a text that carries i, so a format that lands on
    // a neighbour's cell shows up. The bound 8 is repeated in the checking loop below; a format
    // added to the list needs both raised, or it goes untested.
    for (int i = 0; i < 8; ++i) {
        s.setValue(5, i + 1, QStringLiteral("κελί %1").arg(i));
        s.setFormat(5, i + 1, formats[i]);
    }
    s.setFormat(6, 1, formats[2]);  // a border on an empty cell
    s.setColumnWidth(1, 25.5);
    // Column 2 is left without a width between two columns that have one. The check further down
    // expects it to come back at the default, so a width must not spread to the columns beside it.
    s.setColumnWidth(3, 4);
    // The range runs from row 4, column 2 to row 9, column 3, and its first corner (4, 2) becomes
    // the active cell. Both are checked after the load.
    s.select({4, 2, 9, 3});
    book.activate(1);

    const QString path = dir.filePath(QStringLiteral("βιβλίο.xlsx"));
    const FileResult saved = saveXlsx(book, path);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();

    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // an entry, so front() is not called on an empty list.
    EXPECT_TRUE(loaded.lost.empty()) << loaded.lost.front().toStdString();
    const Workbook& back = *loaded.book;
    // A book just loaded counts as unmodified, and since nothing was lost on the way it may be
    // saved over the file it came from.
    EXPECT_FALSE(back.isModified());
    EXPECT_FALSE(back.mustSaveUnderNewName());
    ASSERT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.sheet(0).name(), QStringLiteral("Φύλλο1"));
    EXPECT_EQ(back.activeIndex(), 1);
    const Sheet& t = back.sheet(1);
    EXPECT_EQ(t.name(), QStringLiteral("Όδευση 1"));
    EXPECT_EQ(t.value(1, 1), CellValue(QStringLiteral("Συνόρθωση όδευσης")));
    EXPECT_EQ(t.value(2, 2), CellValue(1234.5678901234));
    EXPECT_EQ(t.value(3, 1), CellValue(-0.001));
    EXPECT_EQ(t.value(3, 2), CellValue(QStringLiteral("1234.56")));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t.format(5, i + 1), formats[i]) << "format " << i;
        EXPECT_EQ(t.text(5, i + 1), QStringLiteral("κελί %1").arg(i));
    }
    EXPECT_TRUE(t.format(6, 1).bottomBorder);
    // Widths are kept to the pixel: 1/7 of a character.
    EXPECT_NEAR(t.columnWidth(1), 25.5, 1.0 / 7);
    EXPECT_NEAR(t.columnWidth(3), 4, 1.0 / 7);
    EXPECT_NEAR(t.columnWidth(2), kDefaultColumnWidth, 0.01);
    EXPECT_EQ(t.activeCell(), (CellAddress{4, 2}));
    EXPECT_EQ(t.selection(), (CellRange{4, 2, 9, 3}));
}

// A numeric cell of an .xlsx has no way to write infinity or NaN, so the save turns them into
// texts. The cell therefore changes type over the round trip: a number goes in and a text comes
// out. The 2.5 beside them shows that finite numbers stay numbers.
TEST(WorkbookFiles, NumbersWithoutAValueInAFileAreKeptAsTheTextTheSheetShows)
{
    QTemporaryDir dir;
    Workbook book;
    book.activeSheet().setValue(1, 1, std::numeric_limits<double>::infinity());
    book.activeSheet().setValue(1, 2, -std::numeric_limits<double>::infinity());
    book.activeSheet().setValue(1, 3, std::numeric_limits<double>::quiet_NaN());
    book.activeSheet().setValue(1, 4, 2.5);
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(saveXlsx(book, path).ok);
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    EXPECT_EQ(s.value(1, 1), CellValue(QStringLiteral("Inf")));
    EXPECT_EQ(s.value(1, 2), CellValue(QStringLiteral("-Inf")));
    EXPECT_EQ(s.value(1, 3), CellValue(QStringLiteral("NaN")));
    EXPECT_EQ(s.value(1, 4), CellValue(2.5));
}

// The first save gives a good file and its bytes are kept. The second save, to the same path, must
// fail without touching them, so a user whose save fails still has the earlier version.
TEST(WorkbookFiles, FailingSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    Workbook book;
    book.activeSheet().setValue(1, 1, 1.0);
    ASSERT_TRUE(saveXlsx(book, path).ok);
    const QByteArray before = readAll(path);

    // A text longer than a cell of the file can hold makes the save fail.
    book.activeSheet().setValue(2, 1, QString(kMaxTextLength + 1, QLatin1Char('x')));
    const FileResult failed = saveXlsx(book, path);
    EXPECT_FALSE(failed.ok);
    // The error must name the cell as the user sees it: row 2, column 1 is "A2".
    EXPECT_TRUE(failed.error.contains(QStringLiteral("A2")));
    EXPECT_EQ(readAll(path), before);
    // The Hidden filter makes the count include files whose names start with a dot, so a leftover
    // temporary of that kind is caught too. The one file expected is book.xlsx itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    // A missing folder is reported, not created.
    EXPECT_FALSE(saveXlsx(book, dir.filePath(QStringLiteral("none/book.xlsx"))).ok);
}

TEST(WorkbookFiles, OpensCsvWithNumbersAndTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.csv"));
    // The comma separates fields here, so the quotes around "12,5" are what keep it one field, and
    // it stays a text. 1e3 is read as the number 1000, and "Σ.1" as a text in spite of its point
    // and digit.
    writeFile(path, QByteArray("Σ.1,1234.56,-20\nP2,1e3,\"12,5\"\n"));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& s = loaded.book->activeSheet();
    EXPECT_EQ(s.value(1, 1), CellValue(QStringLiteral("Σ.1")));
    EXPECT_EQ(s.value(1, 2), CellValue(1234.56));
    EXPECT_EQ(s.value(1, 3), CellValue(-20.0));
    EXPECT_EQ(s.value(2, 2), CellValue(1000.0));
    EXPECT_EQ(s.value(2, 3), CellValue(QStringLiteral("12,5")));
    EXPECT_TRUE(loaded.book->mustSaveUnderNewName());  // never overwritten as .xlsx
}

TEST(WorkbookFiles, OpensOds)
{
    // The macro has to expand to a string literal, because it is joined to the file name by the
    // compiler's joining of adjacent literals.
    const LoadResult loaded = loadWorkbook(QStringLiteral(ZARMETI_TEST_DATA "/points.ods"));
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Workbook& book = *loaded.book;
    ASSERT_GE(book.sheetCount(), 1);
    EXPECT_EQ(book.sheet(0).name(), QStringLiteral("Σημεία"));
    EXPECT_EQ(book.sheet(0).value(1, 1), CellValue(QStringLiteral("Σ1")));
    EXPECT_EQ(book.sheet(0).value(1, 2), CellValue(100.25));
    EXPECT_EQ(book.sheet(0).value(2, 3), CellValue(-7.5));
    EXPECT_TRUE(book.mustSaveUnderNewName());
}

// The file is written with libxlsxwriter directly, since it needs content that the workbook cannot
// keep. Each of the three kinds, a merged range, a double underline and a formula, has to give one
// note of its own.
TEST(WorkbookFiles, ContentThatCannotBeKeptIsReportedAndForcesANewName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merged.xlsx"));
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* lxw = workbook_new(name.constData());
    lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
    lxw_format* underlined = workbook_add_format(lxw);
    format_set_underline(underlined, LXW_UNDERLINE_DOUBLE);
    worksheet_merge_range(ws, 0, 0, 1, 2, "merged", nullptr);
    worksheet_write_string(ws, 3, 0, "u", underlined);
    // The formula is written with a stored result of 2, and that value is what the load keeps.
    // libxlsxwriter counts rows and columns from 0 and the sheet from 1, so row 4, column 0 here
    // is value(5, 1) below.
    worksheet_write_formula_num(ws, 4, 0, "=1+1", nullptr, 2);
    // workbook_close writes the file and frees the workbook with its sheets and formats, so it
    // must succeed before the load, and lxw, ws and underlined must not be used after it.
    ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR);

    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    std::string lost;
    for (const QString& note : loaded.lost)
        lost += note.toStdString() + "; ";
    EXPECT_EQ(loaded.lost.size(), 3u) << lost;
    EXPECT_TRUE(loaded.book->mustSaveUnderNewName());
    EXPECT_EQ(loaded.book->sheet(0).value(5, 1), CellValue(2.0));  // the formula's value is kept
}

// Formats of fixed decimals from another program are kept, given by their code or
// by the number every reader knows; other number formats are reported.
TEST(WorkbookFiles, FixedDecimalsOfAnotherProgramAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("decimals.xlsx"));
    lxw_workbook* lxw = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
    const struct {
        const char* code;  // nullptr: the built-in format 2, "0.00"
        double value;
    } written[] = {{"0.000", 1.73}, {nullptr, 2.5}, {"0", 7.25}, {"0.0%", 0.5}};
    // Row r of the file is row r + 1 of the loaded sheet. Each value gets a format object of its
    // own, so the four number formats are independent of each other.
    for (lxw_row_t r = 0; r < std::size(written); ++r) {
        lxw_format* format = workbook_add_format(lxw);
        if (written[r].code)
            format_set_num_format(format, written[r].code);
        else
            format_set_num_format_index(format, 2);
        worksheet_write_number(ws, r, 0, written[r].value, format);
    }
    ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR);

    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    const Sheet& sheet = loaded.book->sheet(0);
    // The code decides the text shown: 1.73 under "0.000" is "1.730", 2.5 under the built-in
    // format is "2.50", and 7.25 under "0" is "7".
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("1.730"));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("2.50"));
    EXPECT_EQ(sheet.text(3, 1), QStringLiteral("7"));
    EXPECT_EQ(sheet.value(3, 1), CellValue(7.25));  // shown rounded, kept whole
    // The percent format is not kept, so the cell shows its plain value and not "50.0%". It is
    // also the one source of the single note expected below; the three fixed formats must add
    // none.
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("0.5"));
    EXPECT_EQ(loaded.lost, std::vector<QString>{QStringLiteral("μορφές αριθμών")});
}

TEST(WorkbookFiles, UnreadableFilesAreReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    writeFile(path, QByteArray("not a workbook"));
    // A file that is no package gives a result without a book, and a missing file gives one with
    // an error text. Callers test the result, as neither case is expected to throw.
    EXPECT_FALSE(loadWorkbook(path).book);
    EXPECT_FALSE(loadWorkbook(dir.filePath(QStringLiteral("missing.xlsx"))).error.isEmpty());
}



// Content that the import passes over without a call: each kind must be noted, or
// a save would overwrite the user's file without it.
TEST(WorkbookFiles, ContentTheImportPassesOverIsReportedToo)
{
    using Build = std::function<void(lxw_workbook*, lxw_worksheet*)>;
    // Each case has a name, used both for its file and in failure messages, and a function that
    // adds one feature to a sheet already holding 1 in A1 and 2 in A2. The functions must leave A2
    // as it is, because the loop checks that value after every load.
    const std::pair<const char*, Build> cases[] = {
        {"hyperlink", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_write_url(ws, 3, 0, "https://example.org", nullptr); }},
        {"autofilter", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_autofilter(ws, 0, 0, 1, 0); }},
        {"data validation",
         [](lxw_workbook*, lxw_worksheet* ws) {
             // The braces set the fields not named here to zero or null, so no stray value reaches
             // the library.
             lxw_data_validation rule{};
             rule.validate = LXW_VALIDATION_TYPE_INTEGER;
             rule.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
             rule.minimum_number = 1;
             rule.maximum_number = 10;
             // The rule sits on B1, a cell with no content, so it has to be found from the sheet's
             // list of rules and not from a stored cell.
             worksheet_data_validation_cell(ws, 0, 1, &rule);
         }},
        {"conditional format",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* bold = workbook_add_format(wb);
             format_set_bold(bold);
             lxw_conditional_format rule{};
             rule.type = LXW_CONDITIONAL_TYPE_CELL;
             rule.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
             rule.value = 1;
             rule.format = bold;
             worksheet_conditional_format_range(ws, 0, 0, 1, 0, &rule);
         }},
        {"defined name", [](lxw_workbook* wb, lxw_worksheet*) { workbook_define_name(wb, "Sales", "=Data!$A$1:$A$2"); }},
        {"table", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_add_table(ws, 4, 0, 6, 1, nullptr); }},
        {"row height", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_set_row(ws, 0, 30, nullptr); }},
        {"frozen panes", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_freeze_panes(ws, 1, 0); }},
        {"protection", [](lxw_workbook*, lxw_worksheet* ws) { worksheet_protect(ws, nullptr, nullptr); }},
        {"hidden sheet", [](lxw_workbook* wb, lxw_worksheet*) { worksheet_hide(workbook_add_worksheet(wb, "H")); }},
        {"rich text",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* bold = workbook_add_format(wb);
             format_set_bold(bold);
             lxw_rich_string_tuple first{bold, const_cast<char*>("έντονο")};
             lxw_rich_string_tuple second{nullptr, const_cast<char*>(" απλό")};
             // The library reads the parts up to the null pointer, so it must stay last. A part
             // with a null format takes the cell's default look, here the second one.
             lxw_rich_string_tuple* parts[] = {&first, &second, nullptr};
             worksheet_write_rich_string(ws, 5, 0, parts, nullptr);
         }},
        {"theme font colour",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* themed = workbook_add_format(wb);
             format_set_theme(themed, 4);
             worksheet_write_number(ws, 5, 2, 1.2, themed);
         }},
        {"wrapped text",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* wrap = workbook_add_format(wb);
             format_set_text_wrap(wrap);
             worksheet_write_string(ws, 5, 2, "α", wrap);
         }},
        {"row format",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* bold = workbook_add_format(wb);
             format_set_bold(bold);
             // The height is the default one, so the bold format is what makes this row special;
             // the changed height has its own case above.
             worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT, bold);
         }},
        {"column format",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* bold = workbook_add_format(wb);
             format_set_bold(bold);
             // Column D holds no cells and keeps the default width, so the format of the column
             // itself is the one thing to report.
             worksheet_set_column(ws, 3, 3, LXW_DEF_COL_WIDTH, bold);
         }},
        {"vertical alignment",
         [](lxw_workbook* wb, lxw_worksheet* ws) {
             lxw_format* top = workbook_add_format(wb);
             format_set_align(top, LXW_ALIGN_VERTICAL_TOP);
             worksheet_write_string(ws, 5, 2, "α", top);
         }},
    };
    QTemporaryDir dir;
    for (const auto& [what, build] : cases) {
        const QString path = dir.filePath(QStringLiteral("%1.xlsx").arg(QString::fromLatin1(what)));
        const QByteArray name = QFile::encodeName(path);
        lxw_workbook* lxw = workbook_new(name.constData());
        lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
        worksheet_write_number(ws, 0, 0, 1, nullptr);
        worksheet_write_number(ws, 1, 0, 2, nullptr);
        // The feature is added after the two numbers and before the close, which is when the
        // library writes the file out.
        build(lxw, ws);
        ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR) << what;
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << what << ": " << loaded.error.toStdString();
        // The list must merely be non-empty: the wording and the number of notes are not checked
        // here, so a new note for the same content does not break a case.
        EXPECT_FALSE(loaded.lost.empty()) << what;
        EXPECT_TRUE(loaded.book->mustSaveUnderNewName()) << what;
        EXPECT_EQ(loaded.book->sheet(0).value(2, 1), CellValue(2.0)) << what;
    }
}

// Dates and times stay the day numbers they are in the file, and the load names
// them, not as any number format: built-in and written date and time formats,
// elapsed times; a format that only quotes a "d" or shows a colour is none. (A plain
// count of decimals, "0.000", is kept and gives no note at all.)
TEST(WorkbookFiles, DatesAndTimesInAnXlsxAreNamedAtLoad)
{
    struct Case {
        const char* format;  // a format code, or "" for the built-in format 14
        bool dated;
    };
    // Brackets alone do not settle a case: "[h]" is elapsed time, "[$-408]" is skipped while the d
    // after it counts, and the d in "[Red]" does not. "0\\d" reaches the file as 0\d, where the
    // backslash makes the d a plain letter.
    const Case cases[] = {{"", true},         {"dd/mm/yyyy hh:mm", true}, {"[h]:mm", true},    {"mm:ss.0", true},
                          {"h AM/PM", true},  {"[$-408]d mmm", true},     {"0.000%", false},    {"#,##0 \"d\"", false},
                          {"[Red]0.0", false}, {"0.00E+00", false},        {"0\\d", false},     {"@", false}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
        lxw_workbook* lxw = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
        lxw_format* format = workbook_add_format(lxw);
        if (*c.format)
            format_set_num_format(format, c.format);
        else
            format_set_num_format_index(format, 14);
        // The whole part counts days and .75 is three quarters of a day, 18:00. A load that
        // dropped the time or turned the number into a date text would fail the comparison below.
        worksheet_write_number(ws, 0, 0, 45292.75, format);
        ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR) << c.format;
        const LoadResult loaded = loadWorkbook(path);
        ASSERT_TRUE(loaded.book) << c.format << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.book->sheet(0).value(1, 1), CellValue(45292.75)) << c.format;
        // This is an assert because the next check reads lost[0], which must not happen on an
        // empty list.
        ASSERT_EQ(loaded.lost.size(), 1u) << c.format;
        EXPECT_EQ(loaded.lost[0], c.dated ? QStringLiteral("ημερομηνίες και ώρες (κρατήθηκαν ως αριθμοί)")
                                          : QStringLiteral("μορφές αριθμών"))
            << c.format;
    }
}

// A cell text longer than a file can hold loads whole, but the load says so: the
// workbook can then only be saved once the text is shortened.
TEST(WorkbookFiles, AnXlsxTextLongerThanAFileHoldsIsNoted)
{
    Workbook book;
    book.activeSheet().setValue(1, 1, QStringLiteral("σύντομο"));
    book.activeSheet().setValue(2, 1, QStringLiteral("ΜΑΚΡΥ"));
    const std::string longText(kMaxTextLength + 1, 'x');
    // saveXlsx refuses a text of this length, so the file is made by a detour: a short marker is
    // saved, then replaced in the shared texts of the finished package. The marker must not occur
    // in the other cell's text, or that one would grow too.
    const QByteArray bytes = workbook_test::rewritten(*xlsxBytes(book), [&](const std::string& name, std::string& xml) {
        if (name == "xl/sharedStrings.xml")
            workbook_test::replaceAll(xml, "ΜΑΚΡΥ", longText);
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    ASSERT_TRUE(workbook_test::writeFile(path, bytes));
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_EQ(loaded.book->sheet(0).text(2, 1).size(), kMaxTextLength + 1);
    EXPECT_EQ(loaded.lost, std::vector<QString>{QStringLiteral("κείμενα μεγαλύτερα από 32767 χαρακτήρες")});
    EXPECT_TRUE(loaded.book->mustSaveUnderNewName());
}

// How each sheet is shown, its default column width (which the columns without a
// width of their own take) and the document's properties survive a save and a load.
TEST(WorkbookFiles, ViewsDefaultWidthsAndDocumentPropertiesSurviveASave)
{
    Workbook book(std::vector<QString>{QStringLiteral("Α"), QStringLiteral("Β")});
    // The fields are the zoom in percent, whether the grid is shown, whether zeros are shown, and
    // whether the sheet runs right to left. All four differ from those of a plain sheet.
    const SheetView shown{85, false, false, true};
    book.sheet(0).setView(shown);
    book.sheet(0).setDefaultColumnWidth(12);  // 89 pixels
    // Widths that fall on whole pixels come back exactly, which is why the checks below compare
    // with EQ: 12 × 7 + 5 = 89 and 20 × 7 + 5 = 145.
    book.sheet(0).setColumnWidth(2, 20);
    book.sheet(0).setValue(1, 1, 0.0);
    // The texts hold what a writer may spoil: &, < and > need escapes in XML, the line break has
    // to survive, and "_x0041_" would be read as the letter A under the format's own escape rule
    // unless its underscore is escaped.
    const DocumentProperties properties{QStringLiteral("Οριζοντιογραφία & <τοπογραφικό>"), QStringLiteral("Θέμα"),
                                        QStringLiteral("Γ. Παπαδόπουλος"), QStringLiteral("τοπογραφία; _x0041_"),
                                        QStringLiteral("δύο\nγραμμές"), QStringLiteral("Μελέτες")};
    book.setProperties(properties);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("views.xlsx"));
    ASSERT_TRUE(saveXlsx(book, path).ok);
    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lost.empty());
    const Sheet& a = loaded.book->sheet(0);
    EXPECT_EQ(a.view(), shown);
    EXPECT_EQ(a.defaultColumnWidth(), 12);
    EXPECT_EQ(a.columnWidth(1), 12);
    EXPECT_EQ(a.columnWidth(2), 20);
    EXPECT_EQ(a.columnWidth(kMaxCols), 12);
    // The second sheet was left alone, so it must show the plain view and default width; settings
    // of the first sheet must not leak into it.
    EXPECT_EQ(loaded.book->sheet(1).view(), SheetView{});
    EXPECT_EQ(loaded.book->sheet(1).columnWidth(1), kDefaultColumnWidth);
    EXPECT_EQ(loaded.book->properties(), properties);
}

// Another writer's view settings and properties load with nothing noted; view
// settings the sheet does not keep are noted.
TEST(WorkbookFiles, ViewSettingsAndPropertiesOfAnotherWriterLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
    lxw_workbook* lxw = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(lxw, "Data");
    worksheet_write_number(ws, 0, 0, 0, nullptr);
    worksheet_set_zoom(ws, 150);
    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    worksheet_hide_zero(ws);
    worksheet_right_to_left(ws);
    lxw_doc_properties docProperties{};
    // The library's fields are plain char pointers, so the texts are held in writable arrays. They
    // have to live until workbook_set_properties has been called.
    char title[] = "Κτηματογράφηση", author[] = "Μηχανικός", keywords[] = "οικόπεδο, εμβαδόν";
    docProperties.title = title;
    docProperties.author = author;
    docProperties.keywords = keywords;
    workbook_set_properties(lxw, &docProperties);
    ASSERT_EQ(workbook_close(lxw), LXW_NO_ERROR);

    const LoadResult loaded = loadWorkbook(path);
    ASSERT_TRUE(loaded.book) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lost.empty()) << workbook_test::notesOf(loaded);
    // Zoom 150, grid hidden, zeros hidden and right to left: the four calls above, in the order of
    // the view's fields.
    EXPECT_EQ(loaded.book->sheet(0).view(), (SheetView{150, false, false, true}));
    EXPECT_EQ(loaded.book->properties().title, QStringLiteral("Κτηματογράφηση"));
    EXPECT_EQ(loaded.book->properties().author, QStringLiteral("Μηχανικός"));
    EXPECT_EQ(loaded.book->properties().keywords, QStringLiteral("οικόπεδο, εμβαδόν"));

    // The same file gets one more view attribute, so a new note can come from that alone. The
    // space in "<sheetView " matters: without it the enclosing "<sheetViews>" would match too and
    // the XML would be broken.
    const QByteArray formulas = workbook_test::rewritten(readAll(path), [](const std::string& name, std::string& xml) {
        if (name == "xl/worksheets/sheet1.xml")
            workbook_test::replaceAll(xml, "<sheetView ", "<sheetView showFormulas=\"1\" ");
    });
    ASSERT_TRUE(workbook_test::writeFile(path, formulas));
    const LoadResult noted = loadWorkbook(path);
    ASSERT_TRUE(noted.book) << noted.error.toStdString();
    EXPECT_TRUE(workbook_test::hasNote(noted, QStringLiteral("ρυθμίσεις προβολής"))) << workbook_test::notesOf(noted);
}

}  // namespace workbook_files_test
