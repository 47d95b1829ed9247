// Reading and checking point grids, the grid menu and the grid's focus border, on a
// real grid in a shown window.

#include "workbench/grid_helpers.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "testing/scripted_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace grid_helpers_test {

using namespace mnΠεριβάλλον;
using messages::ScopedAssistant;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class PointGridTest : public ::testing::Test {
protected:
    // Declared before window and so destroyed after it: a menu attached to the grid can use these
    // services as long as the grid exists.
    TestWindowServices services;
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(420, 360);
        grid->setCols(4);
        grid->setRows(1);
        grid->setRowHeader(false);
        grid->setAutoNewRow(true);
        grid->setSelectText(true);  // as the point grids of the windows
        window.show();
        // Keyboard focus needs an active window; without this the setFocus calls of the tests
        // would not take effect.
        QApplication::setActiveWindow(&window);
    }
    // The vectors count from 0 and the grid's data cells from 1, so rows[0][0] goes to cell (1,
    // 1).
    void fill(const Rows& rows)
    {
        grid->setRows(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid->setTextMatrix(int(r) + 1, int(c) + 1, QString::fromStdString(rows[r][c]));
    }
    // Looked up by object name. The editor has to exist while hidden as well, because type() asks
    // for its visibility before the first key.
    QLineEdit* editor() const { return grid->findChild<QLineEdit*>(QStringLiteral("txtEdit")); }
    // Keys go to the grid until its editor opens, then to the editor.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            QWidget* target = editor()->isVisible() ? static_cast<QWidget*>(editor()) : grid;
            // Characters outside Latin-1 become 0 here, so the typed text has to stay within that
            // set.
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    // The centre of a data cell without a row header: columns 65 and rows 16 pixels.
    static QPoint cellCentre(int row, int col) { return {1 + 65 * (col - 1) + 32, 17 + 16 * (row - 1) + 7}; }
    // The title is the part before the first '|'. Without one, find gives npos and the whole text
    // is returned.
    static std::string title(const messages::AssistantRequest& r) { return r.strLabels.substr(0, r.strLabels.find('|')); }

    QWidget window;
    tabulon* grid = new tabulon(&window);
    QLineEdit* other = new QLineEdit(&window);
};

}  // namespace

TEST_F(PointGridTest, CheckNamesTheFirstRowWhoseCoordinatesTheNumberReaderRefuses)
{
    struct Case {
        const char* what;
        Rows rows;
        bool includeLast;
        std::vector<std::int32_t> further;
        GridCheckResult expected;
        const char* title;  // nullptr: no message
    };
    // Code 0 with row 0 means nothing was refused, code 1 a bad X or Y, code 2 a bad further
    // column, which brings no message. Unless the last row is included it is not checked, so the
    // empty input row passes. A column the grid does not have counts as refused: column 99 gives
    // {1, 2}.
    const Case cases[] = {
        {"only the empty input row", {{"", "", ""}}, false, {}, {0, 0}, nullptr},
        {"valid points", {{"A", "1.5", "-2"}, {"B", ".5", "1e3"}, {"", "", ""}}, false, {}, {0, 0}, nullptr},
        {"a word for X", {{"A", "1", "2"}, {"P7", "λέξη", "2"}, {"", "", ""}}, false, {}, {2, 1},
         "Το σημείο P7 δεν είναι έγκυρο."},
        {"no code", {{"A", "1", "2"}, {"", "1", "λέξη"}}, true, {}, {2, 1}, "Το σημείο στη γραμμή 2 δεν είναι έγκυρο."},
        {"a comma", {{"A", "12,5", "2"}}, true, {}, {1, 1}, "Το σημείο A δεν είναι έγκυρο."},
        {"infinity", {{"A", "1", "inf"}}, true, {}, {1, 1}, "Το σημείο A δεν είναι έγκυρο."},
        {"an empty Y", {{"A", "1", ""}}, true, {}, {1, 1}, "Το σημείο A δεν είναι έγκυρο."},
        {"a code shown as typed", {{"A&1", "x", "2"}}, true, {}, {1, 1}, "Το σημείο A&&1 δεν είναι έγκυρο."},
        {"the last row checked", {{"A", "1", "2"}, {"", "", ""}}, true, {}, {2, 1},
         "Το σημείο στη γραμμή 2 δεν είναι έγκυρο."},
        {"a further column", {{"A", "1", "2", "3"}, {"B", "1", "2", "x"}}, true, {4}, {2, 2}, nullptr},
        {"a further column past the grid", {{"A", "1", "2", "3"}}, true, {99}, {1, 2}, nullptr},
    };
    for (const Case& c : cases) {
        fill(c.rows);
        // A new recorder for each case, so that its requests start empty.
        ScopedAssistant box(services.messages);
        const GridCheckResult result = Check_Grid_Points(services.messages, *grid, c.includeLast, c.further);
        EXPECT_EQ(result.row, c.expected.row) << c.what;
        EXPECT_EQ(result.code, c.expected.code) << c.what;
        if (!c.title) {
            EXPECT_TRUE(box.requests().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(box.requests().size(), 1u) << c.what;
        EXPECT_EQ(title(box.requests()[0]), c.title) << c.what;
        EXPECT_EQ(box.requests()[0].AssistantType, 5);
        EXPECT_EQ(box.requests()[0].strButtons, "");
    }
}

TEST_F(PointGridTest, AValueTypedAndLeftInEditIsRead)
{
    fill({{"A", "1", "2"}, {"", "", ""}});
    std::vector<QString> afterEdit;
    QObject::connect(grid, &tabulon::AfterEdit, grid,
                     [&](qint16&, qint16&, QString& value) { afterEdit.push_back(value); });
    grid->setFocus();
    grid->setRow(1);
    grid->setCol(2);
    type(QStringLiteral("x"));  // "x" where X should be, still in edit
    ASSERT_TRUE(editor()->isVisible());

    ScopedAssistant box(services.messages);
    // The "x" is still only in the editor. The check has to end the edit before it reads;
    // otherwise it would find the old "1" in the cell and return code 0.
    EXPECT_EQ(Check_Grid_Points(services.messages, *grid, false).code, 1);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(afterEdit, std::vector<QString>{QStringLiteral("x")});

    grid->setFocus();
    type(QStringLiteral("7.25"));
    // Row 2 is still the empty input row and is left out, so the list holds the one number.
    EXPECT_EQ(Grid_Column(services.messages, *grid, 2, true), (ValueList{7.25}));
}

TEST_F(PointGridTest, AFailingAfterEditHandlerIsReportedAndTheReadGoesOn)
{
    fill({{"A", "1", "2"}, {"", "", ""}});
    QObject::connect(grid, &tabulon::AfterEdit, grid,
                     [](qint16&, qint16&, QString&) { throw std::runtime_error("handler failed"); });
    grid->setFocus();
    grid->setRow(1);
    grid->setCol(2);
    type(QStringLiteral("5"));
    ASSERT_TRUE(editor()->isVisible());

    ScopedAssistant box(services.messages);
    // The exception must neither escape from the read nor lose the typed value: the result is 5
    // and not the 1 it replaced.
    EXPECT_EQ(Grid_Column(services.messages, *grid, 2, true), (ValueList{5.0}));
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 7);  // the error report
    EXPECT_NE(box.requests()[0].strLabels.find("End_Grid_Edit"), std::string::npos);
    EXPECT_NE(box.requests()[0].strLabels.find("handler failed"), std::string::npos);
}

TEST_F(PointGridTest, GridColumnDropsTheEmptyInputRowOnly)
{
    fill({{"A", "1"}, {"B", "12abc"}, {"C", "x"}, {"D", "-0.5"}, {"", ""}});
    std::int32_t count = -1;
    // As numbers, "12abc" gives its leading 12 and "x" gives 0. The empty last row adds no value,
    // yet count, passed in as -1, comes back as all 5 rows.
    EXPECT_EQ(Grid_Column(services.messages, *grid, 2, true, count), (ValueList{1.0, 12.0, 0.0, -0.5}));
    EXPECT_EQ(count, 5);

    // Once the last row holds something it is no longer dropped, and all five texts are returned.
    grid->setTextMatrix(5, 2, QStringLiteral("9"));
    count = -1;
    EXPECT_EQ(Grid_Column(services.messages, *grid, 2, false, count), (ValueList{"1", "12abc", "x", "-0.5", "9"}));
    EXPECT_EQ(count, 5);

    // A count of 0 or more on entry limits the read: 2 takes the first two rows, "A" and "B".
    count = 2;
    EXPECT_EQ(Grid_Column(services.messages, *grid, 1, false, count), (ValueList{"A", "B"}));
    // A column the grid does not have reads as empty cells.
    count = 2;
    EXPECT_EQ(Grid_Column(services.messages, *grid, 99, false, count), (ValueList{"", ""}));
}

TEST_F(PointGridTest, CellTextReadsACellAndGivesEmptyTextOutsideTheGrid)
{
    fill({{"Σ1", "12,5"}});
    EXPECT_EQ(cellText(*grid, 1, 1), "Σ1");
    EXPECT_EQ(cellText(*grid, 1, 2), "12,5");
    // The grid has one row and four columns, so (2, 1) and (1, 5) lie just past its ends; the
    // other two try negative indexes.
    for (const auto& [row, col] : {std::pair{2, 1}, {1, 5}, {-1, 1}, {1, -1}})
        EXPECT_EQ(cellText(*grid, row, col), "") << row << "," << col;
}

TEST_F(PointGridTest, TheBorderFollowsTheFocusIntoTheCellEditor)
{
    Follow_Grid_Focus(*grid);
    other->setFocus();
    EXPECT_EQ(grid->BorderStyle(), tabulon::Etched);
    grid->setFocus();
    EXPECT_EQ(grid->BorderStyle(), tabulon::Thick_Inset);
    // The grid itself loses the focus here to its own child. The border must treat that as still
    // inside, or it would fall back to Etched during each edit.
    type(QStringLiteral("5"));  // the editor takes the focus
    ASSERT_TRUE(editor()->hasFocus());
    EXPECT_EQ(grid->BorderStyle(), tabulon::Thick_Inset);
    other->setFocus();
    EXPECT_EQ(grid->BorderStyle(), tabulon::Etched);
}

TEST_F(PointGridTest, TheRightButtonShowsTheGridMenuAndRunsTheChosenCommand)
{
    Attach_Grid_Menu(services, *grid);
    fill({{"12", "1", "2"}, {"x", "3", "4"}, {"", "", ""}});
    std::vector<QPoint> shownAt;
    // Plays the user's choice: it notes where the menu was asked to open and returns the number of
    // the chosen item.
    services.gridMenu = [&](const QPoint& at) {
        shownAt.push_back(at);
        return 5;  // "&Αυτόματη Αρίθμηση"
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_TRUE(shownAt.empty());
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cellCentre(2, 1));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cellCentre(2, 1));
    ASSERT_EQ(shownAt.size(), 1u);
    // The menu gets screen coordinates: cell (2, 1) has its centre at (33, 40) in the viewport,
    // mapped to global.
    EXPECT_EQ(shownAt[0], grid->viewport()->mapToGlobal(cellCentre(2, 1)));
    // The numbering goes on from the 12 in row 1, so the "x" in row 2 gives way to 13.
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("13"));

    // Without a menu installed nothing is chosen.
    services.gridMenu = nullptr;
    Show_Grid_Menu(services.gridMenu, services.gridCommands, services.messages, *grid, {});
    EXPECT_EQ(grid->Rows(), 3);
}

TEST_F(PointGridTest, TheGridMenuEndsAnOpenEditFirst)
{
    fill({{"", "1", "2"}, {"", "", ""}});
    grid->setFocus();
    grid->setRow(1);
    grid->setCol(1);
    type(QStringLiteral("7"));
    services.gridMenu = [](const QPoint&) { return 5; };
    // The 7 is not in the cell yet when the menu is called. If the edit were ended only after the
    // command, the numbering would find an empty first cell.
    Show_Grid_Menu(services.gridMenu, services.gridCommands, services.messages, *grid, {});
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("7"));  // numbered from the typed 7
}

}  // namespace grid_helpers_test
