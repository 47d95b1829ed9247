// Binding the grid to a table model over SQLite: size, headers and the data drawn.

#include "grid/tabulon.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <gtest/gtest.h>

namespace {

// Each test gets its own in-memory database of twelve records, which vanishes when the connection
// closes.
class GridRecordset : public testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid_recordset"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE points (code TEXT, x REAL, y REAL, note TEXT)")));
        // Record 1 is 'Σ1', 1001.5, 2001.25 and a NULL note; the fractions are exact in binary, so
        // their text needs no rounding.
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO points VALUES ('Σ%1', %2.5, %3.25, NULL)")
                                   .arg(i).arg(1000 + i).arg(2000 + i)));
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(QStringLiteral("points"));
        ASSERT_TRUE(model->select());
    }
    void TearDown() override
    {
        // The model holds a handle on the connection, so it goes first: Qt warns when a connection
        // is removed while still in use. The handle fetched for close() is a temporary and is gone
        // before removeDatabase.
        model.reset();
        QSqlDatabase::database(QStringLiteral("grid_recordset")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("grid_recordset"));
    }
    std::unique_ptr<QSqlTableModel> model;
};

} // namespace

TEST_F(GridRecordset, BindingSizesTheGridAndShowsTheRecords)
{
    tabulon bound;
    bound.resize(400, 300);
    bound.setRecordset(model.get());
    EXPECT_TRUE(bound.RecordsetBound());
    // Row 0 holds the field names and is not counted among the twelve.
    EXPECT_EQ(bound.Rows(), 12);
    EXPECT_EQ(bound.Cols(), 4);
    EXPECT_EQ(bound.TextMatrix(0, 1), QStringLiteral("code"));
    EXPECT_EQ(bound.TextMatrix(0, 4), QStringLiteral("note"));

    // The same records typed into an unbound grid give the same picture.
    tabulon typed;
    typed.resize(400, 300);
    typed.setAutoRedraw(false);
    typed.setRows(12);
    typed.setCols(4);
    const QStringList headers = {"code", "x", "y", "note"};
    for (int c = 1; c <= 4; ++c)
        typed.setTextMatrix(0, c, headers[c - 1]);
    for (int r = 1; r <= 12; ++r) {
        // Row 1 becomes Σ1, 1001.5, 2001.25, as in the table. Column 4 is left unset, so the
        // pictures match only if a NULL note is drawn like an empty cell.
        typed.setTextMatrix(r, 1, QStringLiteral("Σ%1").arg(r));
        typed.setTextMatrix(r, 2, QStringLiteral("%1.5").arg(1000 + r));
        typed.setTextMatrix(r, 3, QStringLiteral("%1.25").arg(2000 + r));
    }
    typed.Refresh();
    bound.Refresh();
    EXPECT_EQ(bound.surfaceImage(), typed.surfaceImage());
}

TEST_F(GridRecordset, MissingModelIsRefusedAndLeavesTheGridUnbound)
{
    tabulon grid;
    // Text set beforehand shows that the refusal leaves the contents alone too.
    grid.setTextMatrix(1, 1, QStringLiteral("keep"));
    EXPECT_THROW(grid.setRecordset(nullptr), tabulon_error);
    EXPECT_FALSE(grid.RecordsetBound());
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("keep"));
}
