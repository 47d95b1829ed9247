// Grid blocks to and from report sheets, the selection import, saving grid points.

#include "excel_fixture.h"

#include "exchange/spreadsheet/excel_grid.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/save_points_dialog.h"
#include "grid/tabulon.h"
#include "testing/test_scope.h"
#include "testing/scripted_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace grid_transfer_test {

using namespace ΕντολέςEXCEL;
using workbook::CellValue;

namespace {

// Adds a three-column grid to the workbook fixture. It starts with a single empty row, as a
// window's table does when nothing but its input row is there.
class GridTransferTest : public ExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        grid.setCols(3);
        grid.setRows(1);
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so a test that switched to Greek would
        // pass it on to the tests after it. Resetting here also covers a test that an ASSERT ended
        // early.
        QLocale::setDefault(QLocale::c());
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }
    // Rows and columns count from 1 in the grid and from 0 in the list, so rows[0][2] lands in
    // TextMatrix(1, 3). The row count is set first so that every target row exists; a list shorter
    // than the grid's width leaves the remaining cells as they were.
    void fillGrid(const std::vector<std::vector<const char*>>& rows)
    {
        grid.setRows(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid.setTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c) + 1, QString::fromUtf8(rows[r][c]));
    }
    std::string gridText(int row, int col) { return grid.TextMatrix(row, col).toStdString(); }

    // Answers the next modal frmSavePoints with the given choices.
    static void answerSavePoints(std::function<void(frmSavePoints&)> answer)
    {
        // Call this before the command: the modal dialog blocks the test, and the queued timer
        // fires inside the dialog's own event loop. The answer is captured by value because the
        // parameter is gone by then. A failed ASSERT leaves just the lambda, not the test.
        QTimer::singleShot(0, zarmeti_test::scope(), [answer] {
            auto* dialog = dynamic_cast<frmSavePoints*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }

    tabulon grid;
};

}  // namespace

// The block starts at sheet row 5, so grid row r lands in sheet row r + 4. Texts become numbers
// when the number can show the same text again; the others stay texts.
TEST_F(GridTransferTest, WriteGridKeepsTextsAndNumbersAndTheClipboard)
{
    QApplication::clipboard()->setText(QStringLiteral("του χρήστη"));
    // Each cell is a borderline form: "007", "1e3", "12." and "-0.000" would change if stored as
    // numbers, while "1234.50" survives as 1234.5 with two decimals.
    fillGrid({{"Σ.1", "1234.56", "007"},
              {"Σ2", "-0.5", "1234.50"},
              {"Σ3", "1e3", "x"},
              {"1.730", "44.1320", "-0.000"},
              {"12.", "5", "0.500000000000000000000000000000"},
              {"", "", ""}});
    active().editFormat(9, 2, [](workbook::CellFormat& f) { f.decimals = 3; });  // a plain number clears it
    excel.EXCEL_Select(5, 1);
    excel.EXCEL_Write_Grid(grid, -1);
    EXPECT_EQ(active().value(5, 1), CellValue(QStringLiteral("Σ.1")));
    EXPECT_EQ(active().value(5, 2), CellValue(1234.56));
    EXPECT_EQ(active().value(5, 3), CellValue(QStringLiteral("007")));
    EXPECT_EQ(active().value(7, 2), CellValue(QStringLiteral("1e3")));
    // Trailing zeros: a number that shows the grid's decimals.
    const struct {
        // An empty decimals means no fixed count. Cell (9, 2) expects that for "5", although three
        // decimals were set there before the write.
        int row, col;
        double value;
        std::optional<std::uint8_t> decimals;
    } numbers[] = {{6, 3, 1234.5, 2}, {8, 1, 1.73, 3}, {8, 2, 44.132, 4}, {9, 2, 5, {}}, {9, 3, 0.5, 30}};
    for (const auto& n : numbers) {
        EXPECT_EQ(active().value(n.row, n.col), CellValue(n.value)) << n.row << "," << n.col;
        EXPECT_EQ(active().format(n.row, n.col).decimals, n.decimals) << n.row << "," << n.col;
    }
    EXPECT_EQ(active().value(8, 3), CellValue(QStringLiteral("-0.000")));  // would show without its sign
    EXPECT_EQ(active().value(9, 1), CellValue(QStringLiteral("12.")));
    // The sixth grid row is empty and lands in sheet row 4 + 6 = 10. It gets the block's centring,
    // and row 11 shows that the formatting ends there.
    EXPECT_EQ(active().format(10, 3).align, workbook::HAlign::Centre);    // the empty row is part of the block
    EXPECT_EQ(active().format(11, 1).align, workbook::HAlign::General);
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{5, 1}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("του χρήστη"));

    // What was written reads back as it was, whatever the locale.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    tabulon back;
    back.setCols(3);
    // With no rows at all there is no empty input row to keep, so the five filled rows give
    // exactly five; the empty sheet row 10 ends the reading.
    back.setRows(0);
    excel.EXCEL_Read_Grid(back, 3);
    ASSERT_EQ(back.Rows(), 5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(back.TextMatrix(r, c), grid.TextMatrix(r, c)) << r << "," << c;
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{10, 1}));
}

// Rows 4 to 6 are filled. Row 7 has a text in column 4, outside the three columns read, so it
// still counts as empty and row 8 is not reached.
TEST_F(GridTransferTest, ReadGridStopsAtTheFirstRowEmptyInItsColumns)
{
    for (int r = 4; r <= 6; ++r) {
        active().setValue(r, 1, QStringLiteral("P%1").arg(r));
        active().setValue(r, 2, 100.0 + r);
    }
    active().setValue(7, 4, QStringLiteral("έξω από το μπλοκ"));
    active().setValue(8, 1, QStringLiteral("μετά το κενό"));
    grid.setRows(1);  // the window's empty input row
    excel.EXCEL_Select(4, 1);
    excel.EXCEL_Read_Grid(grid, 3);
    // Three rows read plus the empty input row, which moves down to row 4.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(gridText(1, 1), "P4");
    EXPECT_EQ(gridText(3, 2), "106");
    EXPECT_EQ(gridText(4, 1), "");
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{7, 1}));

    // Starting on an empty row adds nothing, so the grid keeps its four rows. The active cell goes
    // to column 1 of that row even though column 3 was selected.
    excel.EXCEL_Select(20, 3);
    excel.EXCEL_Read_Grid(grid, 3);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(excel.EXCEL_ActiveCell_Position(), (std::array<std::int32_t, 2>{20, 1}));
}

// The hooks stand in for the main window and the user: the prompt hook makes the selection, and
// the import reads it once the hook returns.
TEST_F(GridTransferTest, SelectionImportAppendsFromTheEmptyInputRow)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    std::vector<std::string> prompts;
    std::vector<std::string> mainWindow;
    excel.Shell_Hooks().hideMainWindow = [&] { mainWindow.push_back("hide"); };
    excel.Shell_Hooks().showMainWindow = [&] { mainWindow.push_back("show"); };
    excel.Shell_Hooks().showSelectionPrompt = [&](const std::string& text) {
        prompts.push_back(text);
        EXPECT_NE(app().visibleWindow(), nullptr);  // the user selects in the workbook window
        // The order is top, left, bottom, right: rows 2 to 4, columns 1 to 3.
        active().select({2, 1, 4, 3});              // what the user selected
    };
    active().setValue(2, 1, QStringLiteral("Σ.1"));
    active().setValue(2, 2, 1234.56);                     // shown as 1234,56 in this locale
    active().setValue(2, 3, QStringLiteral("1234.56"));   // a text written by the program
    active().setValue(3, 1, 7.0);
    active().setValue(4, 2, -0.25);

    excel.EXCEL_Selection_To_Grid(grid);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Παρακαλώ επιλέξτε σημεία στο Excel\r\n(3 στήλες : Κωδ, Χ, Υ)"}));
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
    // The three rows fill the grid from its empty input row on, and a new empty row follows them
    // as row 4.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(gridText(1, 1), "Σ.1");
    // The number comes with a decimal point despite the Greek locale, so it matches the text cell
    // beside it.
    EXPECT_EQ(gridText(1, 2), "1234.56");
    EXPECT_EQ(gridText(1, 3), "1234.56");
    EXPECT_EQ(gridText(2, 1), "7");
    // Sheet row 4 has a value in its second column alone and is still imported.
    EXPECT_EQ(gridText(3, 2), "-0.25");
    EXPECT_EQ(gridText(4, 1), "");

    // A wider selection than the grid drops the extra columns.
    excel.Shell_Hooks().showSelectionPrompt = [&](const std::string&) { active().select({2, 1, 3, 5}); };
    active().setValue(2, 5, QStringLiteral("πέμπτη"));
    tabulon narrow;
    narrow.setCols(3);
    narrow.setRows(1);
    excel.EXCEL_Selection_To_Grid(narrow);
    EXPECT_EQ(narrow.Rows(), 3);
    EXPECT_EQ(narrow.TextMatrix(1, 3).toStdString(), "1234.56");
}

// The save makes room for its block instead of overwriting: five grid rows go in at row 3, so the
// text that was there moves to row 3 + 5 = 8.
TEST_F(GridTransferTest, SaveAllPointsIncludingTheEmptyInputRow)
{
    fillGrid({{"Σ1", "1.5", "2.5"}, {"Σ2", "3", "4"}, {"Σ3", "5", "6"}, {"Σ4", "7", "8"}, {"", "", ""}});
    active().setValue(3, 1, QStringLiteral("παλιό"));
    excel.EXCEL_Select(3, 1);
    // Filled inside the dialog's event loop, because the dialog belongs to the command and can't
    // be asked after it returns.
    std::optional<PointsDestination> answer;
    answerSavePoints([&answer](frmSavePoints& dialog) {
        dialog.option2(0)->click();  // the active sheet
        dialog.cmdOk()->click();
        answer = dialog.answer();
    });
    excel.EXCEL_Save_Grid_Points(grid, 3);
    // Also proves that the queued answer ran; without it the checks below would read an empty
    // optional.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->newSheet, "");
    EXPECT_FALSE(answer->currentRowOnly);
    EXPECT_EQ(text(3, 1), "Σ1");
    EXPECT_EQ(active().value(3, 2), CellValue(1.5));
    EXPECT_EQ(text(6, 1), "Σ4");
    EXPECT_EQ(text(7, 1), "");  // the empty input row
    EXPECT_EQ(text(8, 1), "παλιό");
}

// With row 4 current, just "Σ4" is written, from the first cell of the new sheet, which becomes
// the active one.
TEST_F(GridTransferTest, SaveTheCurrentRowToANewSheet)
{
    fillGrid({{"Σ1", "1", "2"}, {"Σ2", "3", "4"}, {"Σ3", "5", "6"}, {"Σ4", "7", "8"}, {"", "", ""}});
    grid.setRow(4);
    answerSavePoints([](frmSavePoints& dialog) {
        // The destination is left as the dialog opens, which is a new sheet named by Text1.
        dialog.option1(1)->click();
        dialog.Text1()->setText(QStringLiteral("Σημεία Α"));
        dialog.cmdOk()->click();
    });
    excel.EXCEL_Save_Grid_Points(grid, 3);
    EXPECT_EQ(active().name(), QStringLiteral("Σημεία Α"));
    EXPECT_EQ(text(1, 1), "Σ4");
    EXPECT_EQ(active().value(1, 3), CellValue(8.0));
    EXPECT_EQ(active().usedRows(), 1);
}

// A refused name shows one message and leaves the dialog open for another try; an accepted name
// closes it without a message.
TEST_F(GridTransferTest, SavePointsDialogRefusesBadNamesAndCancels)
{
    struct Case {
        QString name;
        bool accepted;
    };
    // The length limit is met from both sides, with 31 characters accepted and 32 refused.
    const Case cases[] = {
        {QString(31, QLatin1Char('a')), true}, {QString(32, QLatin1Char('a')), false},
        {QString(), false},                    {QStringLiteral("a[1]"), false},
        {QStringLiteral("a:b"), false},        {QStringLiteral("φύλλο1"), false},  // taken in another case
    };
    for (const Case& c : cases) {
        // Made anew for each case so that requests are counted per name, and before the dialog so
        // that it outlives it.
        messages::ScopedAssistant box(sink);
        frmSavePoints dialog(app(), sink);
        dialog.show();
        dialog.Text1()->setText(c.name);
        dialog.cmdOk()->click();
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.name.toStdString();
        EXPECT_EQ(box.requests().size(), c.accepted ? 0u : 1u) << c.name.toStdString();
        // The fallback name "-" turns a missing answer into a failed comparison.
        if (c.accepted)
            EXPECT_EQ(dialog.answer().value_or(PointsDestination{"-", true}).newSheet, c.name.toStdString());
        else
            EXPECT_EQ(box.requests()[0].AssistantType, 5);
    }
    // The accepted name added no sheet either: the dialog just returns the destination, and the
    // save command does the work.
    EXPECT_EQ(book().sheetCount(), 1);

    frmSavePoints closed(app(), sink);
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.answer().has_value());

    fillGrid({{"Σ1", "1", "2"}});
    answerSavePoints([](frmSavePoints& dialog) { dialog.cmdCancel()->click(); });
    // After Cancel the command must leave the sheet untouched.
    excel.EXCEL_Save_Grid_Points(grid, 3);
    EXPECT_EQ(active().usedRows(), 0);
}

}  // namespace grid_transfer_test
