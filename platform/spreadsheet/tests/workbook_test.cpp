// The workbook model: cells, sheets, names, cursor.

#include "platform/spreadsheet/cell_input.h"
#include "platform/spreadsheet/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

namespace workbook_test {

using namespace workbook;

// Numbers come out without an exponent, so 1e-05 gives 0.00001 and 1e6 gives 1000000, and negative
// zero loses its sign. The cell searches further down compare against this text, so a change here
// also changes what they match.
TEST(CellNumberText, WritesFixedPointShortestForm)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{1234.56, "1234.56"}, {-0.0, "0"},        {1e-05, "0.00001"},
                          {0.1, "0.1"},         {1e6, "1000000"},   {-2.5, "-2.5"},
                          {123456789.123, "123456789.123"}};
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

// A number's text with a fixed count of decimals: hand-rounded expectations, ties of
// exactly representable values away from zero, no sign on a rounded-away negative.
TEST(CellNumberText, FixedDecimalsAsACellOfThatFormatShowsThem)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.125 is an exact binary fraction, so two decimals is a true tie and goes to 0.13, and its
    // negative to -0.13. -0.0004 rounds to zero at three decimals and drops its sign, while
    // -0.0005 reaches -0.001 and keeps it. The last two cases cover long results: 1e20 is written
    // out in full, and 0.5 is padded with zeros to 30 decimals.
    const Case cases[] = {{1.73, 3, "1.730"},  {44.132, 4, "44.1320"}, {0.125, 2, "0.13"},     {-0.125, 2, "-0.13"},
                          {2.5, 0, "3"},       {-0.0004, 3, "0.000"},  {-0.0005, 3, "-0.001"}, {1e20, 1, "100000000000000000000.0"},
                          {0.5, 30, "0.500000000000000000000000000000"}};
    for (const Case& c : cases)
        EXPECT_EQ(fixedNumberText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.text;

    CellFormat threeDecimals;
    threeDecimals.decimals = 3;
    // The decimals apply to numbers only: a text passes through unchanged, and a default format
    // falls back to the shortest form. With a locale, the padded digits stay and only the decimal
    // separator changes, here to a comma.
    EXPECT_EQ(formattedText(CellValue(1.73), threeDecimals), QStringLiteral("1.730"));
    EXPECT_EQ(formattedText(CellValue(QStringLiteral("Σ1")), threeDecimals), QStringLiteral("Σ1"));
    EXPECT_EQ(formattedText(CellValue(1.73), CellFormat{}), QStringLiteral("1.73"));
    EXPECT_EQ(displayText(CellValue(1.73), QLocale(QLocale::Greek, QLocale::Greece), threeDecimals),
              QStringLiteral("1,730"));
    // A column too narrow for the decimals shows fewer, never more than the format's.
    const auto fitsFive = [](const QString& text) { return text.size() <= 5; };
    // With three decimals 12.3456 would be 12.346, six characters, so one decimal is given up and
    // the value is rounded again to 12.35. In the next case 1.700 is exactly five characters and
    // keeps all its decimals.
    EXPECT_EQ(fittedNumberText(12.3456, QLocale::c(), fitsFive, threeDecimals), QStringLiteral("12.35"));
    EXPECT_EQ(fittedNumberText(1.7, QLocale::c(), fitsFive, threeDecimals), QStringLiteral("1.700"));

    Sheet sheet(QStringLiteral("Φύλλο1"));
    sheet.setValue(4, 1, 1.73);
    sheet.setFormat(4, 1, threeDecimals);
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("1.730"));
    EXPECT_EQ(sheet.findInColumn(1, QStringLiteral("1.730")), 4);  // found as it shows
    // The stored value is 1.73, but the search compares the shown text, so the shortest form finds
    // nothing and gives 0, the result for no match.
    EXPECT_EQ(sheet.findInColumn(1, QStringLiteral("1.73")), 0);
}

TEST(Sheet, FilledColumnBeforeSkipsFormattedEmptyCells)
{
    Sheet sheet(QStringLiteral("Φύλλο1"));
    sheet.setValue(2, 2, QStringLiteral("B"));
    sheet.editFormat(2, 4, [](CellFormat& f) { f.bold = true; });  // formatted, no value
    sheet.setValue(2, 6, 6.0);
    // The search looks strictly left of the given column, and 0 means that nothing is filled
    // there. From column 5 it passes over the bold but empty column 4 and stops at 2. From column
    // 6 the filled cell at 6 itself does not count, so the answer is again 2, while column 7 gives
    // 6. Row 3 has no cells and gives 0.
    const struct {
        int row, col, expected;
    } cases[] = {{2, 1, 0}, {2, 2, 0}, {2, 3, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, 6}, {2, 100, 6}, {3, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(sheet.filledColumnBefore(c.row, c.col), c.expected) << c.row << "," << c.col;
}

TEST(CellInput, ReadsPlainNumbersFirstThenTheLocaleForm)
{
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    struct Case {
        const char* text;
        bool withLocale;
        std::optional<double> expected;
    };
    // The plain form is tried first, so 1234.56 keeps its point as the decimal sign even with the
    // Greek locale. 1.234,5 is no plain number and is then read by the locale, with the point as
    // group separator, as 1234.5. Surrounding blanks are dropped, including tabs and no-break
    // spaces. Words such as inf and nan, hexadecimal and trailing letters make the input no
    // number.
    const Case cases[] = {
        {"1234.56", true, 1234.56},  {"1234,56", true, 1234.56}, {"1.234,5", true, 1234.5},
        {"1234,56", false, {}},      {"-3e2", false, -300.0},    {"inf", true, {}},
        {"nan", true, {}},           {"Σ.1", true, {}},          {"12a", true, {}},
        {"", true, {}},              {" 7 ", false, 7.0},        {"+5", false, 5.0},
        // Read as every number of the program: too small is 0, too large no number.
        {"1e-400", false, 0.0},      {"-1e-400", true, 0.0},     {"1e400", false, {}},
        {"\t.5\u00A0", false, 0.5}, {"0x10", false, {}},
    };
    for (const Case& c : cases) {
        // A null locale leaves only the plain form, which is why 1234,56 is a number in one case
        // and not in the other.
        const auto value = parseCellNumber(QString::fromUtf8(c.text), c.withLocale ? &greek : nullptr);
        EXPECT_EQ(value.has_value(), c.expected.has_value()) << c.text;
        // Both sides must hold a number before either is dereferenced; a mismatch has already been
        // reported by the check above. The comparison treats 0.0 and -0.0 as equal, so the sign of
        // an underflowed result is not pinned down.
        if (value && c.expected) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text;
        }
    }
    // The locale changes the decimal sign but adds no group separator, and a text that looks like
    // a number is left as typed.
    EXPECT_EQ(displayText(CellValue{1234.5}, greek), QStringLiteral("1234,5"));
    EXPECT_EQ(displayText(CellValue{QStringLiteral("1234.5")}, greek), QStringLiteral("1234.5"));
}

TEST(Sheet, CellOperations)
{
    // The steps below share one sheet and build on each other, so the addresses in later checks
    // depend on the earlier insertions.
    Workbook book;
    Sheet& s = book.activeSheet();
    s.setValue(2, 3, 5.5);
    s.setValue(4, 1, QStringLiteral("Σ.1"));
    s.editFormat(2, 3, [](CellFormat& f) { f.bold = true; });
    EXPECT_EQ(s.text(2, 3), QStringLiteral("5.5"));
    EXPECT_TRUE(s.format(2, 3).bold);
    EXPECT_EQ(s.text(4, 1), QStringLiteral("Σ.1"));
    // The used extent combines different cells: row 4 comes from the text at (4, 1), column 3 from
    // the number at (2, 3).
    EXPECT_EQ(s.usedRows(), 4);
    EXPECT_EQ(s.usedCols(), 3);
    EXPECT_TRUE(book.isModified());

    // Inserting rows moves the cells below, formats with them.
    EXPECT_TRUE(s.insertRows(2, 2));
    EXPECT_EQ(s.text(4, 3), QStringLiteral("5.5"));
    EXPECT_TRUE(s.format(4, 3).bold);
    EXPECT_EQ(s.text(2, 3), QString());

    // Inserting cells moves only the range's columns.
    s.setValue(10, 1, 1.0);
    s.setValue(10, 5, 2.0);
    // The range is two rows high and covers columns 1 to 4, so the cell at (10, 1) moves to (12,
    // 1) while column 5 lies outside and stays.
    EXPECT_TRUE(s.insertCellsDown({10, 1, 11, 4}));
    EXPECT_EQ(s.text(12, 1), QStringLiteral("1"));
    EXPECT_EQ(s.text(10, 1), QString());
    EXPECT_EQ(s.text(10, 5), QStringLiteral("2"));

    // Out-of-range addresses are ignored.
    s.setValue(0, 1, 1.0);
    s.setValue(1, kMaxCols + 1, 1.0);
    EXPECT_EQ(s.cell(0, 1), nullptr);

    s.clear();
    EXPECT_EQ(s.usedRows(), 0);
}

// Cells set in any order (left to right, right to left, from the middle out, and
// shuffled) read back as a plain map of the same cells holds them: in column order
// within each row, none lost or doubled, also after erasing and moving rows.
TEST(Sheet, CellsSetInAnyOrderReadBackInColumnOrder)
{
    constexpr int kWide = 700;  // several times what one stored run of a row holds
    std::vector<int> shuffled(kWide);
    std::iota(shuffled.begin(), shuffled.end(), 1);
    // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
    std::mt19937 random(40);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Each order maps an index from 0 to 699 to a distinct column, which the cell counts below
    // rely on. The middle-out order gives 5000, 5001, 4999, 5002 and so on, and the shuffled one
    // uses multiples of three, which leaves gaps between the columns.
    const std::pair<const char*, std::function<int(int)>> orders[] = {
        {"left to right", [](int i) { return i + 1; }},
        {"right to left", [](int i) { return kMaxCols - i; }},
        {"middle out", [](int i) { return 5000 + (i % 2 ? i / 2 + 1 : -i / 2); }},
        {"shuffled", [&shuffled](int i) { return shuffled[static_cast<std::size_t>(i)] * 3; }},
    };
    for (const auto& order : orders) {
        const char* const name = order.first;
        const std::function<int(int)>& colAt = order.second;
        Workbook book;
        Sheet& s = book.activeSheet();
        std::map<std::pair<int, int>, double> expected;
        for (int i = 0; i < kWide; ++i)
            for (const int row : {2, 5}) {
                const int col = colAt(i);
                // The value encodes its own address, for example 500037 for row 5, column 37, so a
                // cell that lands in the wrong place shows up as a wrong value.
                s.setValue(row, col, row * 100000.0 + col);
                expected[{row, col}] = row * 100000.0 + col;
            }
        // Index 351 is odd, so this cell survives the clearing of the even indices below, and the
        // overwritten value is still checked after the move.
        s.setValue(5, colAt(kWide / 2 + 1), 1.5);  // overwriting adds no cell
        expected[{5, colAt(kWide / 2 + 1)}] = 1.5;
        // Every other cell of row 5 goes, then rows 3.. move down by one.
        for (int i = 0; i < kWide; i += 2) {
            s.clearCell(5, colAt(i));
            expected.erase({5, colAt(i)});
        }
        // Row 5 becomes row 6 and row 2 stays. The rest of the test assumes the move happened, so
        // a refusal ends the test here.
        ASSERT_TRUE(s.insertRows(3, 1)) << name;
        std::map<std::pair<int, int>, double> moved;
        for (const auto& [at, value] : expected)
            moved[{at.first >= 3 ? at.first + 1 : at.first, at.second}] = value;

        std::vector<std::tuple<int, int, double>> seen, wanted;
        s.forEachCell([&seen](int row, int col, const Cell& cell) { seen.emplace_back(row, col, std::get<double>(cell.value)); });
        for (const auto& [at, value] : moved)
            wanted.emplace_back(at.first, at.second, value);
        // The map iterates by row and then column, so comparing the two sequences checks order,
        // losses and duplicates at once.
        EXPECT_EQ(seen, wanted) << name;
        // 700 cells of row 2 and 350 of the moved row make 1050, so cleared cells must not remain
        // in storage.
        EXPECT_EQ(s.storedCells(), moved.size()) << name;
        for (const auto& [at, value] : moved)
            ASSERT_EQ(s.value(at.first, at.second), CellValue(value)) << name << " " << at.first << "," << at.second;
        // Columns start at 1, so 0 lies below the first one, and the strict comparison in the walk
        // also rejects a repeated column.
        int previous = 0, inRow = 0;
        s.forEachCellInRow(6, [&](int col, const Cell&) {
            EXPECT_LT(previous, col) << name;
            previous = col;
            ++inRow;
        });
        EXPECT_EQ(inRow, kWide / 2) << name;
        // Rows 3 to 5 hold nothing after the insertion, so the next row with cells after 2 is 6.
        EXPECT_EQ(s.rowAfter(2), 6) << name;
        int widest = 0;
        for (const auto& [at, value] : moved)
            widest = std::max(widest, at.second);
        EXPECT_EQ(s.usedCols(), widest) << name;
        // The last index, 699, is odd, so its column is still filled in both rows: the search for
        // row 2's own value stops at 2, while the last filled row is 6.
        const int lastCol = colAt(kWide - 1);
        EXPECT_EQ(s.findInColumn(lastCol, numberText(2 * 100000.0 + lastCol)), 2) << name;
        EXPECT_EQ(s.lastFilledRow(lastCol), 6) << name;
    }
}

TEST(Sheet, FindsWholeValuesAndLastRowBelowGaps)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.setValue(1, 1, QStringLiteral("P"));
    s.setValue(3, 1, 12.0);
    s.setValue(7, 1, QStringLiteral("p1"));
    EXPECT_EQ(s.findInColumn(1, QStringLiteral("P")), 1);
    EXPECT_EQ(s.findInColumn(1, QStringLiteral("12")), 3);   // number by its text
    EXPECT_EQ(s.findInColumn(1, QStringLiteral("P1")), 0);   // case counts
    EXPECT_EQ(s.findInColumn(1, QStringLiteral("p")), 0);    // whole value only
    EXPECT_EQ(s.lastFilledRow(1), 7);
    EXPECT_EQ(s.lastFilledRow(2), 0);
    // Formats alone do not fill a cell.
    s.editFormat(9, 1, [](CellFormat& f) { f.italic = true; });
    EXPECT_EQ(s.lastFilledRow(1), 7);
}

TEST(Sheet, InsertingPastTheLastRowIsRefused)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // A value in the last row has nowhere to go. Both kinds of insertion therefore return false
    // and leave it in place, even when they start far above it.
    s.setValue(kMaxRows, 1, 1.0);
    EXPECT_FALSE(s.insertRows(1, 1));
    EXPECT_FALSE(s.insertCellsDown({5, 1, 5, 1}));
    EXPECT_EQ(s.text(kMaxRows, 1), QStringLiteral("1"));
}

TEST(Sheet, SelectionMovesTheActiveCellToItsFirstCell)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // The corners come in mixed order. The active cell is the first corner as given, (5, 4), while
    // the stored selection is sorted to run from (5, 2) to (8, 4).
    s.select({5, 4, 8, 2});
    EXPECT_EQ(s.activeCell(), (CellAddress{5, 4}));
    EXPECT_EQ(s.selection(), (CellRange{5, 2, 8, 4}));
    s.setActiveCell(6, 3);  // inside: the selection stays
    EXPECT_EQ(s.selection(), (CellRange{5, 2, 8, 4}));
    s.setActiveCell(20, 1);  // outside: that cell alone
    EXPECT_EQ(s.selection(), (CellRange{20, 1, 20, 1}));
    EXPECT_FALSE(book.isModified());  // moving the cursor changes no content
}

TEST(Workbook, SheetNamesAreCheckedCompletelyBeforeAnyChange)
{
    struct Case {
        const char* name;
        SheetNameProblem problem;
    };
    // The length limit is 31 characters: the second name is exactly that long and passes, the
    // third has one more.
    const Case cases[] = {
        {"", SheetNameProblem::Empty},
        {"1234567890123456789012345678901", SheetNameProblem::None},
        {"12345678901234567890123456789012", SheetNameProblem::TooLong},
        {"a:b", SheetNameProblem::ForbiddenCharacter},
        {"a[b", SheetNameProblem::ForbiddenCharacter},
        {"a/b", SheetNameProblem::ForbiddenCharacter},
        {"a?", SheetNameProblem::ForbiddenCharacter},
        {"'a", SheetNameProblem::Apostrophe},
        {"όδευση 1", SheetNameProblem::Taken},  // differs from "Όδευση 1" in case only
        {"Όδευση 2", SheetNameProblem::None},
    };
    for (const Case& c : cases) {
        // A successful case adds a sheet, so each case gets its own workbook. The modified flag is
        // cleared next, so that a set flag can only come from the calls under test.
        Workbook book({QStringLiteral("Φύλλο1"), QStringLiteral("Όδευση 1")});
        book.setModified(false);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(book.checkSheetName(name), c.problem) << c.name;
        Sheet* added = book.addSheet(name);
        // A sheet is returned exactly when the check finds no problem, so the check and the
        // insertion must apply the same rules.
        EXPECT_EQ(added != nullptr, c.problem == SheetNameProblem::None) << c.name;
        if (!added) {
            EXPECT_EQ(book.sheetCount(), 2) << c.name;
            EXPECT_EQ(book.activeIndex(), 0) << c.name;
            EXPECT_FALSE(book.isModified()) << c.name;
        } else {
            // A newly added sheet also becomes the active one.
            EXPECT_EQ(book.activeSheet().name(), name);
        }
    }
}

TEST(Workbook, RenameDeleteAndFreeNames)
{
    Workbook book({QStringLiteral("Φύλλο1"), QStringLiteral("φύλλο2"), QStringLiteral("Άλλο")});
    // Φύλλο1 is taken, and so is Φύλλο2 because φύλλο2 differs from it in case only, which makes 3
    // the first free number.
    EXPECT_EQ(book.freeSheetName(QStringLiteral("Φύλλο")), QStringLiteral("Φύλλο3"));
    EXPECT_FALSE(book.renameSheet(2, QStringLiteral("ΦΎΛΛΟ1")));
    EXPECT_TRUE(book.renameSheet(2, QStringLiteral("άλλο")));  // its own name in another case
    EXPECT_EQ(book.sheet(2).name(), QStringLiteral("άλλο"));
    book.activate(2);
    // Sheet 2 is active when sheet 0 goes, so the active position must follow the same sheet down
    // to index 1.
    EXPECT_TRUE(book.deleteSheet(0));
    EXPECT_EQ(book.activeSheet().name(), QStringLiteral("άλλο"));
    // This deletes the active sheet itself, leaving a single one.
    EXPECT_TRUE(book.deleteSheet(1));
    EXPECT_FALSE(book.deleteSheet(0));  // the last sheet stays
    EXPECT_EQ(book.sheetCount(), 1);
}

// Widths are runs of columns: a width over a range is one run, a width inside a run
// splits it, neighbours of one width join, and a column outside every run has the
// default width.
TEST(Sheet, ColumnWidthsAreRunsThatSplitAndJoin)
{
    using Run = Sheet::ColumnRun;
    struct Step {
        int first, last;
        double width;
        std::vector<Run> runs;  // after the step
    };
    // The steps run on one sheet, each starting from the runs the previous one left. Giving column
    // 4 width 2 extends the run of column 3 to 3-4. Width 7 over 2-6 then swallows that run and
    // cuts its neighbours back to 1 and 7 onwards. The bounds 0 and kMaxCols + 5 are clipped to
    // the valid columns.
    const Step steps[] = {
        {1, kMaxCols, 10, {{1, kMaxCols, 10}}},
        {5, 6, 3, {{1, 4, 10}, {5, 6, 3}, {7, kMaxCols, 10}}},
        {5, 6, 10, {{1, kMaxCols, 10}}},
        {3, 3, 2, {{1, 2, 10}, {3, 3, 2}, {4, kMaxCols, 10}}},
        {4, 4, 2, {{1, 2, 10}, {3, 4, 2}, {5, kMaxCols, 10}}},
        {2, 6, 7, {{1, 1, 10}, {2, 6, 7}, {7, kMaxCols, 10}}},
        {0, kMaxCols + 5, 1, {{1, kMaxCols, 1}}},
        {9, 8, 4, {{1, kMaxCols, 1}}},  // an empty range changes nothing
    };
    Sheet sheet(QStringLiteral("Α"));
    EXPECT_EQ(sheet.columnWidth(1), kDefaultColumnWidth);
    for (const Step& step : steps) {
        sheet.setColumnWidths(step.first, step.last, step.width);
        EXPECT_EQ(sheet.columnWidths(), step.runs) << step.first << "-" << step.last;
    }
    Sheet gaps(QStringLiteral("Β"));
    // Equal widths join only when their runs touch: column 4 has no width of its own, so 3 and 5
    // stay separate runs and 4 reads as the default.
    gaps.setColumnWidth(3, 20);
    gaps.setColumnWidth(5, 20);
    EXPECT_EQ(gaps.columnWidths(), (std::vector<Run>{{3, 3, 20}, {5, 5, 20}}));
    EXPECT_EQ(gaps.columnWidth(4), kDefaultColumnWidth);
    EXPECT_EQ(gaps.columnWidth(5), 20);
    EXPECT_EQ(gaps.columnWidth(6), kDefaultColumnWidth);
}

}  // namespace workbook_test
