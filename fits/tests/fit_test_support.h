#pragma once
// What the fit windows' tests share besides the frame's test support: typing points
// into a grid as a user does, reading a grid's residual column, and the scripted
// platform boxes.

#include "core/messages.h"
#include "grid/tabulon.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scoped_critical_box.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QTest>
#include <array>
#include <optional>
#include <vector>

using Point = std::array<QString, 3>;  // code, X, Y as typed
using Points = std::vector<Point>;

inline QLineEdit* cellEditor(tabulon& grid) { return grid.findChild<QLineEdit*>(QStringLiteral("txtEdit")); }

// Types the text key by key; a letter outside ASCII (a Greek code) as the key event
// that a Greek keyboard sends, its text with no key of its own.
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

// Types a text into the current cell: the first key opens the cell's editor, Enter
// stores the text.
inline void typeIntoCell(tabulon& grid, const QString& text)
{
    if (text.isEmpty())
        return;
    typeKeys(&grid, text.left(1));
    QLineEdit* editor = cellEditor(grid);
    ASSERT_NE(editor, nullptr);
    typeKeys(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// Types the points row after row from the first empty row on, moving with the arrow
// keys; the grid adds its empty input row after each.
inline void typePoints(tabulon& grid, const Points& points)
{
    const int first = grid.Rows();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    for (int r = 1; r < first; ++r)
        QTest::keyClick(&grid, Qt::Key_Down);
    for (const Point& point : points) {
        for (int col = 0; col < 3; ++col) {
            typeIntoCell(grid, point[static_cast<std::size_t>(col)]);
            QTest::keyClick(&grid, col < 2 ? Qt::Key_Right : Qt::Key_Down);
        }
        QTest::keyClick(&grid, Qt::Key_Left);
        QTest::keyClick(&grid, Qt::Key_Left);
    }
}

// Column 4 of the data rows.
inline QStringList residuals(const tabulon& grid)
{
    QStringList texts;
    for (int r = 1; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, 4);
    return texts;
}

inline QStringList column(const tabulon& grid, int col)
{
    QStringList texts;
    for (int r = 1; r <= grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// A fit window shown and active, with the settings the tests assume and every box
// scripted: the platform's critical boxes and the program's message box.
template <typename Window>
class FitWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }

    tabulon& grid(int index = 0) { return *window.template findChild<tabulon*>(QStringLiteral("Grid(%1)").arg(index)); }
    // The lines of the result box and the items of the statistics box.
    QStringList result() const { return lines(window.txtOutput(0)); }
    QStringList statistics() const { return window.txtOutput(1)->toPlainText().split(QLatin1Char('\t')); }

    // What a result caption hands to its menu when a mouse button is released on it;
    // none when nothing is offered.
    template <typename Value>
    std::optional<Value> handedOver(int caption = 0, Qt::MouseButton button = Qt::LeftButton)
    {
        RecordedResultMenus menus(services);
        clickOn(window.lblOutPut(caption), button);
        if (menus.offers.empty())
            return std::nullopt;
        EXPECT_EQ(menus.offers.size(), 1u);
        return std::get<Value>(menus.offers[0].value);
    }

    TestWindowServices services;
    ScopedCriticalBox boxes{services.messages};
    messages::ScopedAssistant assistant{services.messages};
    Window window{services};
};

// ---- Report sheets on the embedded workbook

#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "workbench/tests/services_excel_test.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

// The workbook open with one sheet, the main window's part played by recording hooks,
// and the sheet dialogs answered with their Ok button.
class FitReports : public ServicesExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        auto& hooks = services.excel().Shell_Hooks();
        hooks.hideMainWindow = [] {};
        hooks.showMainWindow = [] {};
        hooks.showReturnWindow = [] {};
    }
    void TearDown() override
    {
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }
    // Presses the Ok button of the next save or load dialog, a load's after choosing
    // the sheet when one is named; context: the window.
    static void answerNextSheetDialog(QObject* context, const QString& sheet = {})
    {
        QTimer::singleShot(0, context, [sheet] {
            if (auto* save = dynamic_cast<ΕντολέςEXCEL::frmSaveToExcel*>(QApplication::activeModalWidget())) {
                save->cmdOk()->click();
            } else if (auto* load = dynamic_cast<ΕντολέςEXCEL::frmLoadFromExcel*>(QApplication::activeModalWidget())) {
                if (!sheet.isEmpty())
                    load->cmbSheets()->setCurrentIndex(load->cmbSheets()->findText(sheet));
                load->cmdOk()->click();
            }
        });
    }

    // Saves through the window's "save", or loads the named sheet (the first of the
    // kind when none is named) through its "load".
    static void save(ComputationWindow& window)
    {
        answerNextSheetDialog(&window);
        window.Toolbar1_ButtonClick(QStringLiteral("save"));
    }
    static void load(ComputationWindow& window, const QString& sheet = {})
    {
        answerNextSheetDialog(&window, sheet);
        window.Toolbar1_ButtonClick(QStringLiteral("load"));
    }

};

// The report-sheet tests of one fit window.
template <typename Window>
class FitWindowReports : public FitReports {
protected:
    void SetUp() override
    {
        FitReports::SetUp();
        window.show();
    }
    tabulon& grid(int index = 0) { return *window.template findChild<tabulon*>(QStringLiteral("Grid(%1)").arg(index)); }

    Window window{services};
};
