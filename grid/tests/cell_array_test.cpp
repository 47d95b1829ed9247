/*
 * Checks the cell store on its own, without a widget: how it grows, shrinks, removes rows and
 * refuses bad indexes. Calls take the column before the row, and index 0 on either axis is the
 * header, so valid indexes run from 0 up to and including the count. Each test builds its own
 * store, and expectDefaults defines what a blank cell looks like for the tests that resize.
 */
#include "grid/cell_array.h"
#include "grid/tabulon_error.h"

#include <gtest/gtest.h>

namespace {

void expectDefaults(const clsCellArray& s, qint32 col, qint32 row)
{
    SCOPED_TRACE(testing::Message() << "cell (" << col << ", " << row << ")");
    const CellRecord& c = s.cell(col, row);
    EXPECT_TRUE(c.Text.isEmpty());
    EXPECT_TRUE(c.FontName.isEmpty());
    EXPECT_EQ(c.FontSize, 9);
    // Bold is the one default that depends on position: (0, 2) and (2, 0) are bold, (1, 1) is not.
    EXPECT_EQ(c.FontBold, row == 0 || col == 0);
    EXPECT_FALSE(c.FontItalic || c.FontUnderline || c.FontStrikethru);
    EXPECT_EQ(c.BackColor, -1);
    EXPECT_EQ(c.ForeColor, -1);
    EXPECT_EQ(c.Style, 0);
    EXPECT_EQ(c.Value, 0);
}

} // namespace

TEST(CellArray, NewStoreHoldsOnlyTheCornerCell)
{
    clsCellArray s;
    EXPECT_EQ(s.Rows(), 0);
    EXPECT_EQ(s.Cols(), 0);
    expectDefaults(s, 0, 0);
    EXPECT_THROW(s.Text(1, 0), tabulon_error);
    EXPECT_THROW(s.Text(0, 1), tabulon_error);
    EXPECT_THROW(s.Text(-1, 0), tabulon_error);
}

TEST(CellArray, NewRowsGetDefaultsWithBoldHeaders)
{
    clsCellArray s;
    s.setCols(2);
    s.setRows(3);
    for (qint32 r = 0; r <= 3; ++r)
        for (qint32 c = 0; c <= 2; ++c)
            expectDefaults(s, c, r);
}

TEST(CellArray, ShrinkingAndGrowingEmptiesRowsAndColumns)
{
    clsCellArray s;
    s.setCols(5);
    s.setRows(3);
    for (qint32 r = 0; r <= 3; ++r)
        for (qint32 c = 0; c <= 5; ++c) {
            s.setText(c, r, QStringLiteral("t"));
            s.setBackColor(c, r, 0xE0E0E0);
        }
    s.setRows(3); // the same count changes nothing
    EXPECT_EQ(s.Text(5, 3), QStringLiteral("t"));

    // Going from 5 columns to 2 and back must discard columns 3 to 5, while column 2, the last one
    // kept, retains its text.
    s.setCols(2);
    s.setCols(5);
    for (qint32 r = 0; r <= 3; ++r) {
        EXPECT_EQ(s.Text(2, r), QStringLiteral("t"));
        for (qint32 c = 3; c <= 5; ++c)
            expectDefaults(s, c, r);
    }
    // Zero rows still leaves header row 0, so its text survives; rows 1 to 3 return blank, column
    // 0 included.
    s.setRows(0);
    s.setRows(3);
    EXPECT_EQ(s.Text(1, 0), QStringLiteral("t"));
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 0; c <= 5; ++c)
            expectDefaults(s, c, r);
}

TEST(CellArray, RemoveMovesDataRowsUpAndKeepsRowHeaders)
{
    struct Case {
        qint32 removed;
        const char* expected[3];
    };
    // Removing row 2 of a, b, c copies c up, and row 3 keeps its own c because the row count stays
    // 3.
    const Case cases[] = {
        {2, {"a", "c", "c"}},
        {1, {"b", "c", "c"}},
        {3, {"a", "b", "c"}},
        {5, {"a", "b", "c"}}, // beyond the last row: nothing moves
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.removed);
        clsCellArray s;
        s.setCols(2);
        s.setRows(3);
        const char* texts[] = {"a", "b", "c"};
        for (qint32 r = 1; r <= 3; ++r) {
            s.setText(0, r, QString::number(r));
            s.setText(1, r, QString::fromLatin1(texts[r - 1]));
            s.setBackColor(1, r, r);
        }
        s.Remove(tc.removed);
        EXPECT_EQ(s.Rows(), 3);
        for (qint32 r = 1; r <= 3; ++r) {
            EXPECT_EQ(s.Text(1, r), QString::fromLatin1(tc.expected[r - 1]));
            EXPECT_EQ(s.Text(0, r), QString::number(r)); // column 0 stays
        }
    }
}

TEST(CellArray, RemoveOfNegativeRowFailsBeforeMovingAnything)
{
    clsCellArray s;
    s.setCols(1);
    s.setRows(2);
    // Row 2 is left blank, so a move up into row 1 would wipe this text.
    s.setText(1, 1, QStringLiteral("x"));
    EXPECT_THROW(s.Remove(-1), tabulon_error);
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("x"));
}
