// The grid's shape: rows, columns, positions, text and the row operations with their
// events, driven through the public members.

#include "grid/tabulon.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so a test starts with a default grid and an empty
// event log. Nothing is recorded until the test calls recordRowEvents, and the logged strings are
// then compared as one ordered list.
class GridModel : public testing::Test {
protected:
    tabulon grid;
    QStringList events;

    // The handlers log the arguments and leave the cancel flag and row number as they are. Qt
    // calls slots in the order they were connected, so a test that connects its own handler
    // afterwards still gets the original value logged first.
    void recordRowEvents()
    {
        QObject::connect(&grid, &tabulon::BeforeAddRow, [this](bool&) { events << "BeforeAddRow"; });
        QObject::connect(&grid, &tabulon::AfterAddRow,
                         [this](qint16& row) { events << QStringLiteral("AfterAddRow %1").arg(row); });
        QObject::connect(&grid, &tabulon::BeforeDeleteRow,
                         [this](qint16& row, bool&) { events << QStringLiteral("BeforeDeleteRow %1").arg(row); });
        QObject::connect(&grid, &tabulon::AfterDeleteRow,
                         [this](qint16& row) { events << QStringLiteral("AfterDeleteRow %1").arg(row); });
    }

    // Resizes the grid to exactly the length of the list and numbers the row headers in column 0.
    // Grid rows count from 1 and the list from 0: with {"a", "b", "c"}, row 3 gets header "3" and
    // text texts[2], "c".
    void fillColumn1(const QStringList& texts)
    {
        grid.setRows(qint32(texts.size()));
        for (qint32 r = 1; r <= texts.size(); ++r) {
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setTextMatrix(r, 1, texts[r - 1]);
        }
    }

    // Starts at row 1, so the header row is left out. The list is as long as Rows(), which means
    // that comparing it checks the row count along with the texts.
    QStringList column(qint32 col)
    {
        QStringList out;
        for (qint32 r = 1; r <= grid.Rows(); ++r)
            out << grid.TextMatrix(r, col);
        return out;
    }
};

} // namespace

TEST_F(GridModel, NewControlHasOneRowAndFiveColumns)
{
    EXPECT_EQ(grid.Rows(), 1);
    // Cols() counts the data columns 1 to 5. The row header, column 0, exists besides them and has
    // its own default width.
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.ColWidth(0), 32);
    for (qint32 c = 1; c <= 5; ++c) {
        EXPECT_EQ(grid.ColWidth(c), 64);
        EXPECT_TRUE(grid.ColAllowEdit(c));
        EXPECT_EQ(grid.ColMask(c), 0);
        EXPECT_EQ(grid.ColAlign(c), 0);
    }
    EXPECT_EQ(grid.RowHeight(0), 15);
    EXPECT_EQ(grid.RowHeight(1), 15);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_FALSE(grid.BlockSelected());
    EXPECT_TRUE(grid.AutoRedraw());
    EXPECT_FALSE(grid.AutoNewRow());
}

TEST_F(GridModel, TextAndLookRoundTripAddressTheSameCell)
{
    grid.setRows(3);
    // An ordinary cell, a column header with Greek text, a row header and the last column. The tab
    // in the last text must be stored as it is, whereas AddItem would split there.
    const struct {
        qint32 row, col;
        QString text;
    } cases[] = {
        {2, 3, QStringLiteral("12.345")},
        {0, 2, QStringLiteral("Κωδικός")},
        {3, 0, QStringLiteral("3")},
        {1, 5, QStringLiteral("a\tb & c")},
    };
    for (const auto& tc : cases) {
        grid.setTextMatrix(tc.row, tc.col, tc.text);
        EXPECT_EQ(grid.TextMatrix(tc.row, tc.col), tc.text);
    }
    // The colour members take the column first, the text members the row first. Reading (2, 3)
    // must give -1, no colour set, which would fail if the two were swapped anywhere.
    grid.setCellBackColor(3, 2, 0xE0E0E0); // (column, row)
    EXPECT_EQ(grid.CellBackColor(3, 2), 0xE0E0E0);
    EXPECT_EQ(grid.CellBackColor(2, 3), -1);
    // Text() works on the current cell, here row 2, column 3, which the first case filled.
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_EQ(grid.Text(), QStringLiteral("12.345"));
    grid.setText(QStringLiteral("7"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("7"));
}

TEST_F(GridModel, RowsToZeroAndBackGivesEmptyRows)
{
    fillColumn1({"a", "b", "c"});
    grid.setTextMatrix(0, 1, QStringLiteral("X"));
    // Row 0 is not part of the count, so zero rows still leaves the header text in place. The old
    // "a", "b" and "c" must not reappear when the rows return.
    grid.setRows(0);
    grid.setRows(4);
    EXPECT_EQ(column(1), QStringList({"", "", "", ""}));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("X"));
}

TEST_F(GridModel, ColumnsRemovedAndAddedAgainComeBackWithDefaults)
{
    grid.setRows(2);
    // Values that differ from the defaults go into columns 4 and 5, so a setting that outlived the
    // removal would show up below.
    grid.setColWidth(4, 100);
    grid.setColAllowEdit(4, false);
    grid.setColMask(5, 2);
    grid.setColAlign(4, 2);
    grid.setTextMatrix(1, 4, QStringLiteral("x"));
    grid.setTextMatrix(0, 5, QStringLiteral("H"));
    grid.setRowHeight(2, 30);
    grid.setCols(3);
    grid.setCols(5);
    for (qint32 c = 4; c <= 5; ++c) {
        EXPECT_EQ(grid.ColWidth(c), 64);
        EXPECT_TRUE(grid.ColAllowEdit(c));
        EXPECT_EQ(grid.ColMask(c), 0);
        EXPECT_EQ(grid.ColAlign(c), 0);
        // Begins at row 0 because the header text "H" of column 5 has to go with its column too.
        for (qint32 r = 0; r <= 2; ++r)
            EXPECT_TRUE(grid.TextMatrix(r, c).isEmpty());
    }
    EXPECT_EQ(grid.RowHeight(2), 15); // growing the columns resets every row's height
}

TEST_F(GridModel, ZeroColumnsThenOneGivesAnEmptyColumn)
{
    grid.setTextMatrix(1, 1, QStringLiteral("old"));
    grid.setCols(0);
    grid.setCols(1);
    EXPECT_TRUE(grid.TextMatrix(1, 1).isEmpty());
}

TEST_F(GridModel, AddItemSplitsAtTabsAndRaisesItsEvents)
{
    recordRowEvents();
    grid.setCols(4);
    grid.setRows(0);
    // The first field goes to column 1, not to the row header. Two tabs in a row make an empty
    // field, so "D" lands in column 4, the last one available.
    grid.AddItem(QStringLiteral("A\tB\t\tD"));
    grid.AddItem(QStringLiteral("E\t"));
    EXPECT_EQ(grid.Rows(), 2);
    const QStringList first = {grid.TextMatrix(1, 0), grid.TextMatrix(1, 1), grid.TextMatrix(1, 2),
                               grid.TextMatrix(1, 3), grid.TextMatrix(1, 4)};
    EXPECT_EQ(first, QStringList({"", "A", "B", "", "D"}));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("E"));
    // setRows(0) was called with the recorder connected and added no entry. AfterAddRow carries
    // the number of the new row.
    EXPECT_EQ(events, QStringList({"BeforeAddRow", "AfterAddRow 1", "BeforeAddRow", "AfterAddRow 2"}));
}

TEST_F(GridModel, AddItemCancelledByTheHostChangesNothing)
{
    recordRowEvents();
    // Connected after the recorder, so BeforeAddRow is logged before the cancel. The missing
    // AfterAddRow shows that the add stopped there.
    QObject::connect(&grid, &tabulon::BeforeAddRow, [](bool& cancel) { cancel = true; });
    grid.AddItem(QStringLiteral("A"));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(events, QStringList({"BeforeAddRow"}));
}

TEST_F(GridModel, AddItemThatCannotFitFailsWithoutAddingARow)
{
    grid.setCols(2);
    // Three fields need columns 1 to 3 and the grid has two. The whole call fails; the text is not
    // cut to fit.
    EXPECT_THROW(grid.AddItem(QStringLiteral("a\tb\tc")), tabulon_error);
    EXPECT_EQ(grid.Rows(), 1);

    grid.setAutoRedraw(false);
    grid.setRows(tabulon::MaxCount);
    // EXPECT_THROW checks the type alone, so the error code needs a catch block. ADD_FAILURE marks
    // the test as failed if nothing is thrown.
    try {
        grid.AddItem(QStringLiteral("a"));
        ADD_FAILURE() << "no overflow";
    } catch (const tabulon_error& e) {
        EXPECT_EQ(e.code(), tabulon_error::Overflow);
    }
    EXPECT_EQ(grid.Rows(), tabulon::MaxCount);
}

TEST_F(GridModel, RemoveItemShiftsDataAndKeepsRowHeaders)
{
    recordRowEvents();
    fillColumn1({"a", "b", "c"});
    // The current row is the last one, so it has to move to 2 when three rows become two.
    grid.setRow(3);
    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(column(1), QStringList({"a", "c"}));
    // Headers belong to the position, not to the data: "c" moves up from row 3 and now stands
    // beside "2".
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(events, QStringList({"BeforeDeleteRow 2", "AfterDeleteRow 2"}));
}

TEST_F(GridModel, BeforeDeleteRowHandlerChoosesTheRowRemoved)
{
    recordRowEvents();
    fillColumn1({"a", "b", "c"});
    // The row is passed by reference, and its value after the handlers decides what is removed.
    // RemoveItem(3) therefore takes out "a", and AfterDeleteRow reports 1.
    QObject::connect(&grid, &tabulon::BeforeDeleteRow, [](qint16& row, bool&) { row = 1; });
    grid.RemoveItem(3);
    EXPECT_EQ(column(1), QStringList({"b", "c"}));
    EXPECT_EQ(events.last(), QStringLiteral("AfterDeleteRow 1"));
}

TEST_F(GridModel, RemoveItemRefusesTheHeaderRowAndMissingRows)
{
    recordRowEvents();
    fillColumn1({"a", "b"});
    grid.setTextMatrix(0, 1, QStringLiteral("H"));
    // The header row, a negative row, and the first number past the two existing rows.
    for (qint16 bad : {qint16(0), qint16(-1), qint16(3)}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(grid.RemoveItem(bad), tabulon_error);
    }
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("H"));
    EXPECT_EQ(column(1), QStringList({"a", "b"}));
    // The range check comes before BeforeDeleteRow, so the host hears nothing of a refused row.
    EXPECT_TRUE(events.isEmpty());

    // Row 1 is valid, but the handler redirects the call to the header row. The row must be
    // checked again after the event, or the header would be deleted.
    QObject::connect(&grid, &tabulon::BeforeDeleteRow, [](qint16& row, bool&) { row = 0; });
    EXPECT_THROW(grid.RemoveItem(1), tabulon_error);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("H"));
}

TEST_F(GridModel, ClearKeepsHeadersAndColumnsAndRaisesNothing)
{
    recordRowEvents();
    fillColumn1({"a", "b", "c", "d", "e"});
    grid.setTextMatrix(0, 1, QStringLiteral("Χ"));
    grid.setColWidth(1, 90);
    grid.setColMask(1, 2);
    grid.setRow(5);
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 0);
    // With no rows left, the current row becomes 0.
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Χ"));
    EXPECT_EQ(grid.ColWidth(1), 90);
    EXPECT_EQ(grid.ColMask(1), 2);
    EXPECT_TRUE(events.isEmpty());
    // Growing again proves that the old texts were dropped and not merely hidden by the count.
    grid.setRows(2);
    EXPECT_EQ(column(1), QStringList({"", ""}));
}

TEST_F(GridModel, RowEmptyIgnoresBlanksAndTheRowHeader)
{
    grid.setRows(2);
    grid.setTextMatrix(1, 0, QStringLiteral("1"));
    // Blanks do not count as text, and neither does the "1" in column 0. In row 2 a single "x"
    // after a blank, in the last column, is enough to make the row non-empty.
    grid.setTextMatrix(1, 2, QStringLiteral("   "));
    EXPECT_TRUE(grid.RowEmpty(1));
    grid.setTextMatrix(2, 5, QStringLiteral(" x"));
    EXPECT_FALSE(grid.RowEmpty(2));
}

TEST_F(GridModel, ShrinkingClampsCurrentCellSelectionAndFirstVisibleRow)
{
    grid.setRows(10);
    grid.setCols(8);
    grid.setRow(8);
    grid.setCol(7);
    // Each index set here lies beyond the later size of 3 rows and 2 columns, so each must be
    // clamped by itself. The column selection runs backwards, from 8 to 6, to cover that order as
    // well.
    grid.setRow1(9);
    grid.setRow2(10);
    grid.setCol1(8);
    grid.setCol2(6);
    grid.setTopRow(7);
    grid.setLeftCol(6);
    grid.setRows(3);
    grid.setCols(2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Row1(), 3);
    EXPECT_EQ(grid.Row2(), 3);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Col1(), 2);
    EXPECT_EQ(grid.Col2(), 2);
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.Text(), QString());
    // Redraws with the clamped indexes; an exception here would fail the test.
    grid.Refresh();
}

TEST_F(GridModel, BadIndexOrCountFailsAndLeavesTheGridAsItWas)
{
    grid.setRows(2);
    grid.setTextMatrix(1, 1, QStringLiteral("keep"));
    // Each call breaks one limit of a grid with 2 rows and 5 columns. CellFontSize(1, 3) is column
    // 1, row 3, hence a missing row. The counts 32768 and 40000 exceed a qint16, which ends at
    // 32767.
    const std::function<void()> calls[] = {
        [&] { grid.setTextMatrix(3, 1, QStringLiteral("x")); },
        [&] { grid.setTextMatrix(1, 6, QStringLiteral("x")); },
        [&] { grid.TextMatrix(-1, 1); },
        [&] { grid.setCellBackColor(6, 1, 0); },
        [&] { grid.CellFontSize(1, 3); },
        [&] { grid.setColWidth(6, 10); },
        [&] { grid.setRowHeight(3, 10); },
        [&] { grid.RowEmpty(3); },
        [&] { grid.setRow(3); },
        [&] { grid.setCol(-1); },
        [&] { grid.setTopRow(0); },
        [&] { grid.setRows(40000); },
        [&] { grid.setCols(32768); },
        [&] { grid.setRows(-1); },
        [&] { grid.setColWidth(1, 40000); },
        [&] { grid.setColWidth(1, -5); },
    };
    // The grid is checked after each call, not once at the end, so the traced index names the call
    // that changed something.
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(calls[i](), tabulon_error);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.Cols(), 5);
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.ColWidth(1), 64);
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("keep"));
    }
}

TEST_F(GridModel, ColumnSettersIgnoreValuesOutsideTheirSets)
{
    grid.setCols(3);
    grid.setColAlign(2, 1);
    // An unknown alignment or mask is dropped silently and the earlier value stays, unlike a bad
    // index or width, which throws.
    grid.setColAlign(2, 3);
    EXPECT_EQ(grid.ColAlign(2), 1);
    grid.setColMask(2, 2);
    grid.setColMask(2, 5);
    EXPECT_EQ(grid.ColMask(2), 2);
    // Column -1 stands for all columns, including the row header, so the loop starts at 0.
    grid.setColWidth(-1, 40);
    for (qint32 c = 0; c <= 3; ++c)
        EXPECT_EQ(grid.ColWidth(c), 40);
}

TEST_F(GridModel, PersistedPropertiesTellTheHost)
{
    QStringList changed;
    QObject::connect(&grid, &tabulon::PropertyChanged, [&](const QString& name) { changed << name; });
    grid.setAutoNewRow(true);
    grid.setBorderStyle(5);
    grid.setBorderStyle(5); // the same value: no notice
    grid.setBackColor(0xFFFFFE);
    grid.setShowGrid(false); // not told
    grid.setEnabled(false);
    EXPECT_EQ(changed, QStringList({"AutoNewRow", "BorderStyle", "BackColor", "Enabled"}));
}

// Typing into the empty last row of a grid with AutoNewRow first offers a new row.
class AutoNewRowTest : public GridModel {
protected:
    // Row 3 stays empty and is the last row, the condition for offering a new one. The grid is
    // shown because a child widget counts as visible only when its parents are. The handlers are
    // connected last, after the rows are set up.
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.setAutoNewRow(true);
        grid.setRows(3);
        grid.setTextMatrix(1, 1, QStringLiteral("1"));
        grid.setTextMatrix(2, 1, QStringLiteral("2"));
        grid.show();
        QObject::connect(&grid, &tabulon::BeforeEdit, [this](qint16& row, qint16& col, bool&) {
            events << QStringLiteral("BeforeEdit %1 %2").arg(row).arg(col);
        });
        recordRowEvents();
    }
    // Looks the editor up by object name and gives nullptr if there is no such child.
    QLineEdit* editor() { return grid.findChild<QLineEdit*>(QStringLiteral("txtEdit")); }
};

TEST_F(AutoNewRowTest, TypingInTheEmptyLastRowAddsARowFirst)
{
    grid.setRow(3);
    QTest::keyClick(&grid, Qt::Key_X, Qt::NoModifier);
    // Lets work queued by the key press finish before the results are read.
    QCoreApplication::processEvents();
    // The edit is announced first, then the row is added. The new row 4 goes below, and the edit
    // stays in row 3.
    EXPECT_EQ(events, QStringList({"BeforeEdit 3 1", "BeforeAddRow", "AfterAddRow 4"}));
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Row(), 3);
    // Stops the test here if there is no editor, since the lines below dereference it.
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
    // The key that opened the editor is also its first character; without Shift it is a lower-case
    // x.
    EXPECT_EQ(editor()->text(), QStringLiteral("x"));

    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("x"));
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(AutoNewRowTest, NoRowIsAddedBelowARowWithTextOrWhenTheHostCancels)
{
    // Row 2 already holds "2", so typing there must not add a row. Escape then drops the typed "5"
    // and the old text remains.
    grid.setRow(2);
    QTest::keyClick(&grid, Qt::Key_5);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Rows(), 3);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2"));

    // Connected only now, so the first half runs without a cancelling host.
    QObject::connect(&grid, &tabulon::BeforeAddRow, [](bool& cancel) { cancel = true; });
    grid.setRow(3);
    QTest::keyClick(&grid, Qt::Key_7);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_TRUE(editor()->isVisible()); // the edit goes on in the same cell
    EXPECT_EQ(editor()->text(), QStringLiteral("7"));
}

TEST_F(GridModel, DisablingTheHostWindowIsNoPropertyChange)
{
    QWidget host;
    auto* child = new tabulon(&host);
    QStringList changed;
    QObject::connect(child, &tabulon::PropertyChanged, [&](const QString& name) { changed << name; });
    // Qt passes the disabled state of a parent down to its children, so Enabled() turns false
    // without a call on the grid itself. Only the direct setEnabled further down is reported as a
    // property change.
    host.setEnabled(false);
    EXPECT_FALSE(child->Enabled());
    host.setEnabled(true);
    EXPECT_TRUE(changed.isEmpty());
    child->setEnabled(false);
    EXPECT_EQ(changed, QStringList({"Enabled"}));
}

TEST_F(GridModel, HeightsAndBookmarksStayUnderTheirRowNumbers)
{
    fillColumn1({"a", "b", "c"});
    grid.setRowHeight(2, 30);
    grid.setRowBookmark(2, QStringLiteral("b2"));
    grid.setRowBookmark(3, QStringLiteral("b3"));
    // Texts move up, but heights and bookmarks stay with the row number: row 2 now shows "c" and
    // still has height 30 and "b2", set while it showed "b".
    grid.RemoveItem(1);
    EXPECT_EQ(column(1), QStringList({"b", "c"}));
    EXPECT_EQ(grid.RowHeight(2), 30);
    EXPECT_EQ(grid.RowBookmark(2).toString(), QStringLiteral("b2"));
    grid.setRows(3);
    EXPECT_FALSE(grid.RowBookmark(3).isValid()); // the dropped row comes back empty
}
