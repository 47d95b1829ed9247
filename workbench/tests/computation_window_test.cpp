// The frame on a window of its own with a point grid: the sub-window, the command
// entry, the grid set-up and what the frame does around grids, report sheets and the
// shell's hooks.

#include "workbench/computation_window.h"

#include "controls/common/twips.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "grid/tabulon.h"
#include "platform/cad/drawing_application.h"
#include "workbench/grid_helpers.h"

#include "grid_window_test_support.h"
#include "window_test_support.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

namespace {

// The three colour bytes are equal, so the grey is the same in either byte order.
constexpr std::int32_t kShade = 0x00E0E0E0;

// A window with a number box and a point grid whose column 4 is a shaded result.
class PointGridWindow : public ComputationWindow {
public:
    // The designed size, 4800 by 4200, is in twips; the workspace test compares it with the
    // window's size in pixels.
    explicit PointGridWindow(TestWindowServices& services, bool sizable = false)
        : ComputationWindow(services, {QStringLiteral("frmΔοκιμή"), QStringLiteral("Δοκιμή"),
                             QStringLiteral("Manual\\Manual_Test.htm"), 4800, 4200, sizable})
    {
        Add_Toolbar({Key::calc(), Key::erase(), Key::help(), Key::ok()}, 504);
        Add_Input(Entry::Numeric, {100, 600, 1500, 300});
        grid = new tabulon(this);
        grid->setObjectName(QStringLiteral("Grid"));
        Place(grid, {100, 1000, 4500, 2800});
        grid->setRows(1);
        // Each column gives its header, width and mask. The fourth value, set only for the result
        // column, makes it read-only, and the 4 and kShade of the last group name the column to
        // shade and its colour.
        Setup_Grid(grid,
                   {{QStringLiteral("Κωδ."), 40, 1}, {QStringLiteral("X"), 105, 2}, {QStringLiteral("Y"), 105, 2},
                    {QStringLiteral("Υπόλ."), 80, 0, true}},
                   {true, true, 4, kShade});
    }

    // Leaves a single empty input row, as at construction. The flag lets the report tests see
    // whether, and when, a load erased the window.
    void Erase_Window(bool) override
    {
        grid->Clear();
        grid->setRows(1);
        erased = true;
    }

    using ComputationWindow::Draw_In_CAD;
    using ComputationWindow::Move_Window;
    using ComputationWindow::Window_Rect;
    using ComputationWindow::Load_Report;
    using ComputationWindow::Open_Window;
    using ComputationWindow::Save_Report;

    tabulon* grid = nullptr;
    std::vector<QString> read;  // X of row 1 as each "calc" found it
    bool erased = false;

protected:
    // Records the cell as it stands when the command runs, so an edit that was not ended
    // beforehand would show up as the old text.
    void Calculate() override { read.push_back(grid->TextMatrix(1, 2)); }
};

// On services of the given kind: recorded outputs, or the embedded documents.
template <typename Services>
class FrameOn : public ::testing::Test {
protected:
    // Declared before the window, which takes a reference to it in its constructor, so it is built
    // first.
    Services services;
    void SetUp() override
    {
        // The tests send real clicks and keys and follow the focus, so the window has to be
        // exposed and active before they start.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
    }
    // A window that has already been destroyed leaves the QPointer null, and deleting null does
    // nothing.
    void TearDown() override { delete window.data(); }

    QLineEdit* cellEditor() const { return window->grid->findChild<QLineEdit*>(QStringLiteral("txtEdit")); }

    QPointer<PointGridWindow> window = new PointGridWindow(services);
};

using Frame = FrameOn<TestWindowServices>;
using FrameOnDrawing = FrameOn<DocumentWindowServices>;

TEST_F(Frame, GridIsSetUpFromItsColumnTable)
{
    tabulon& grid = *window->grid;
    EXPECT_EQ(grid.Cols(), 4);
    const QStringList headers{"Κωδ.", "X", "Y", "Υπόλ."};
    const int widths[] = {40, 105, 105, 80};
    const int masks[] = {1, 2, 2, 0};
    // Grid columns count from 1 with the headers in row 0, while the arrays count from 0, hence c
    // − 1.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(grid.TextMatrix(0, c), headers[c - 1]) << c;
        EXPECT_EQ(grid.ColWidth(c), widths[c - 1]) << c;
        EXPECT_EQ(grid.ColMask(c), masks[c - 1]) << c;
        EXPECT_EQ(grid.ColAllowEdit(c), c != 4) << c;
    }
    EXPECT_TRUE(grid.AutoNewRow());
    EXPECT_FALSE(grid.RowHeader());
    EXPECT_FALSE(grid.AllowSelection());
    EXPECT_TRUE(grid.SelectText());
    EXPECT_TRUE(grid.FontFixed().bold());
    // The focus is outside the grid at this point, so the border set at load is the etched one.
    EXPECT_EQ(grid.BorderStyle(), 6);
}

TEST_F(Frame, CalcReadsTheValueStillInTheCellEditor)
{
    tabulon& grid = *window->grid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 2));
    // The first key goes to the grid and opens the editor with "1" in it; the rest goes to the
    // editor itself, which makes "12.5".
    QTest::keyClicks(&grid, "1");
    ASSERT_TRUE(cellEditor()->isVisible());
    QTest::keyClicks(cellEditor(), "2.5");
    ASSERT_TRUE(cellEditor()->isVisible()) << "the value is still in edit";
    // The command has to end the edit before Calculate reads the cell; otherwise the recorded X
    // would not be "12.5".
    press(*window, "calc");
    EXPECT_EQ(window->read, std::vector<QString>{"12.5"});
    EXPECT_FALSE(cellEditor()->isVisible());
}

TEST_F(Frame, AddedRowGetsItsResultCellShadedAndTheBorderFollowsTheFocus)
{
    tabulon& grid = *window->grid;
    grid.setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.BorderStyle(), 5);
    // Typing into the empty last row makes the grid add the next input row.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    QTest::keyClicks(&grid, "A");
    ASSERT_EQ(grid.Rows(), 2);
    // CellBackColor takes the column first and the row second, the reverse of TextMatrix: this is
    // column 4 of the new row 2.
    EXPECT_EQ(grid.CellBackColor(4, 2), kShade);
    EXPECT_EQ(grid.BorderStyle(), 5) << "the cell editor is part of the grid";
    // The focus leaves from the open cell editor, not from the grid's surface, and must still
    // count as leaving the grid.
    window->txtInput(0)->textBox()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.BorderStyle(), 6);
}

TEST_F(Frame, RightButtonHandsTheClickedRowToTheGridCommand)
{
    tabulon& grid = *window->grid;
    // Rows 1 to 3 get A, B and C; row 4 stays empty as the input row.
    grid.setRows(4);
    for (int r = 1; r <= 3; ++r)
        grid.setTextMatrix(r, 1, QString(QChar('A' + r - 1)));
    std::vector<QPoint> menus;
    services.gridMenu = [&](const QPoint& at) {
        menus.push_back(at);
        return 2;  // "&Διαγραφή Γραμμής"
    };
    const QPoint onB = cellCentre(grid, 2, 2);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, onB);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, onB);
    // Press and release are both sent, but only the press may open the menu.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], grid.viewport()->mapToGlobal(onB));
    // Deleting row 2 takes the count from 4 to 3 and moves C up into B's place, which shows that
    // the clicked row was the one removed.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), "A");
    EXPECT_EQ(grid.TextMatrix(2, 1), "C");
}

TEST_F(Frame, WorkspaceWindowIsFixedWithoutMinimiseOrMaximise)
{
    for (bool sizable : {false, true}) {
        QMdiArea area;
        area.resize(1200, 900);
        area.show();
        auto* shown = new PointGridWindow(services, sizable);
        // A sizable window opens at its designed size, not at its smallest.
        shown->setMinimumSize(twips::toPixels(3000), twips::toPixels(2000));
        QMdiSubWindow* sub = area.addSubWindow(shown);
        sub->show();
        // A twip is 1/1440 inch, so at 96 dots per inch this is 320 by 280 pixels.
        EXPECT_EQ(shown->size(), QSize(twips::toPixels(4800), twips::toPixels(4200))) << sizable;
        EXPECT_EQ(shown->objectName(), "frmΔοκιμή");
        EXPECT_EQ(sub->windowTitle(), "Δοκιμή");
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint) << sizable;
        EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << sizable;
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint) << sizable;
        // Equal minimum and maximum sizes are what fix a window; a sizable one must have them
        // apart.
        EXPECT_EQ(sub->minimumSize() == sub->maximumSize(), !sizable) << sizable;
        // The client area's bottom right corner, mapped to the workspace, must lie inside the
        // outer frame, so that the frame cuts nothing off.
        EXPECT_TRUE(sub->geometry().contains(sub->mapToParent(shown->geometry().bottomRight())));
        // The window keeps its client size in the sub-window, sizable or not.
        EXPECT_EQ(shown->size(), QSize(twips::toPixels(4800), twips::toPixels(4200))) << sizable;

        // Follow-up windows are placed by the outer rectangle, in twips.
        PointGridWindow::Move_Window(shown, 750, 1500);
        EXPECT_EQ(sub->pos(), QPoint(twips::toPixels(750), twips::toPixels(1500)));
        // The rectangle is that of the sub-window with its frame, not of the widget inside it, and
        // is turned back into pixels for the comparison.
        const TwipsRect outer = PointGridWindow::Window_Rect(shown);
        EXPECT_EQ(twips::toPixels(outer.width), sub->width());
        EXPECT_EQ(twips::toPixels(outer.left), sub->x());

        // "ok" closes the sub-window at once.
        QPointer<QMdiSubWindow> alive(sub);
        shown->Toolbar1_ButtonClick("ok");
        // Deferred deletions wait for the event loop, which is not running here, so they are
        // carried out by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << sizable;
        EXPECT_TRUE(area.subWindowList().isEmpty()) << sizable;
    }
}

TEST_F(Frame, HelpAndOtherWindowsGoThroughTheShellsHooks)
{
    window->Toolbar1_ButtonClick("help");  // no hook: nothing happens
    EXPECT_EQ(window->Open_Window("frmΑΘεμ"), nullptr);

    std::vector<QString> asked;
    QWidget opened;
    services.helpShown = [&](const QString& page) { asked.push_back("help " + page); };
    // The hook gives back the address of a local widget, so the test can tell that Open_Window
    // returns the hook's own answer.
    services.windowOpened = [&](const QString& name) {
        asked.push_back("open " + name);
        return &opened;
    };
    press(*window, "help");
    EXPECT_EQ(window->Open_Window("frmΑΘεμ"), &opened);
    // The calls made before the hooks were set leave no entry, and the help page is the one given
    // in the window's constructor.
    EXPECT_EQ(asked, (std::vector<QString>{"help Manual\\Manual_Test.htm", "open frmΑΘεμ"}));
}

TEST_F(Frame, FailureInACommandIsReportedAndGoesNoFurther)
{
    messages::ScopedAssistant box(services.messages);
    services.helpShown = [](const QString&) { throw std::runtime_error("no help"); };
    // The exception from the hook must stop inside the command; if it came out of the press, the
    // test would end here.
    press(*window, "help");
    ASSERT_EQ(box.requests().size(), 1u);
    // The failure arrives as one message of type 7 that carries the exception's own text.
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(box.requests()[0].strLabels.find("no help"), std::string::npos);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FrameOnDrawing, DrawingIsAttachedAskingForItAndReleasedAfterwards)
{
    cad::Application& drawingApp = services.drawing;
    // Starts with no drawing open, so that the first attempt has to ask the user.
    drawingApp.shutDown();
    int drawn = 0;
    {
        // Answers count from 0 along the button text "Ξανά|Άκυρο", so 1 is the second button.
        messages::ScopedAssistant user(services.messages, Answers{1});  // "Άκυρο": no drawing is opened
        EXPECT_FALSE(window->Draw_In_CAD([&] { ++drawn; }));
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].strButtons, "Ξανά|Άκυρο");
    }
    EXPECT_EQ(drawn, 0);
    drawingApp.newDrawing();
    EXPECT_TRUE(window->Draw_In_CAD([&] {
        ++drawn;
        // The application is attached only while the drawing function runs; after the call the
        // pointer is null again.
        EXPECT_NE(services.acad().ACAD_App(), nullptr);
    }));
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(services.acad().ACAD_App(), nullptr);
    drawingApp.shutDown();
}

// Whatever the window's blocks or drawing do, the frame closes the sequence it began.
TEST_F(Frame, FailingBlocksOrDrawingStillEndTheirSequence)
{
    const auto fail = [] { throw std::runtime_error("refused"); };
    // The frame ends its sequence and still lets the exception through to the caller, so both the
    // throw and the recorded calls are checked.
    EXPECT_THROW(window->Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου", fail), std::runtime_error);
    EXPECT_THROW(window->Load_Report(ReportKind::Εμβαδό, fail), std::runtime_error);
    EXPECT_THROW(window->Draw_In_CAD(fail), std::runtime_error);
    // A failed save ends by showing the main window, a failed load with End_Report_Load.
    EXPECT_EQ(services.recordedSheet.calls,
              (std::vector<std::string>{"Begin_Report_Save Εμβαδό: Εμβαδό Πολυγώνου", "Show_Main_Window",
                                        "Begin_Report_Load Εμβαδό", "End_Report_Load"}));
    // The release follows the connection even though the drawing function threw in between.
    EXPECT_EQ(services.recordedDrawing.calls, (std::vector<std::string>{"ACAD_Connect", "ACAD_Release"}));
}

// The report-sheet sequences around a window's blocks, on the embedded workbook.
class FrameReports : public ReportSheetTest {
protected:
    // Hides the base function of the same name to pass this window along; the qualified call keeps
    // it from calling itself.
    void answerNextSheetDialog() { ReportSheetTest::answerNextSheetDialog(&window); }

    PointGridWindow window{services};
};

TEST_F(FrameReports, BlocksFollowTheHeaderAndALoadErasesFirst)
{
    // Set up before Save_Report, since the call returns only when its whole sequence is over.
    answerNextSheetDialog();
    EXPECT_TRUE(window.Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου", [this] {
        services.excel().EXCEL_Write_Styled(0, {std::string("Κωδ.")});
    }));
    EXPECT_EQ(active().name(), QStringLiteral("Εμβαδό 1"));
    // The title stands in row 1 and the block's first row lands in row 3, below the header.
    EXPECT_EQ(text(1, 1), "Εμβαδό Πολυγώνου");
    EXPECT_EQ(text(3, 1), "Κωδ.");

    answerNextSheetDialog();
    bool erasedFirst = false;
    // The flag is read inside the block, so it is true only if the erase ran before the block did.
    EXPECT_TRUE(window.Load_Report(ReportKind::Εμβαδό, [&] { erasedFirst = window.erased; }));
    EXPECT_TRUE(erasedFirst);
    // The first pair belongs to the save and the second to the load: a completed save ends with
    // "return", a load with "show".
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "return", "hide", "show"}));
}

TEST_F(FrameReports, ASheetRefusedBeforeTheEraseLeavesTheWindowAsItWas)
{
    answerNextSheetDialog();
    // Saves a sheet with no blocks, just to have one to load, and then clears the record so that
    // only the load is compared.
    ASSERT_TRUE(window.Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου", [] {}));
    mainWindow.clear();
    answerNextSheetDialog();
    bool read = false;
    // The last argument is asked before the erase; its false makes the load return false with
    // neither the erase nor the blocks run.
    EXPECT_FALSE(window.Load_Report(ReportKind::Εμβαδό, [&] { read = true; }, [] { return false; }));
    EXPECT_FALSE(window.erased);
    EXPECT_FALSE(read);
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(FrameReports, FailingBlocksBringTheMainWindowBackWithoutTheSavedNotice)
{
    answerNextSheetDialog();
    EXPECT_THROW(window.Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου",
                                    [] { throw std::runtime_error("grid gone"); }),
                 std::runtime_error);
    // The closing "show" in place of the "return" of a completed save is what tells the two
    // endings apart.
    EXPECT_EQ(mainWindow, (std::vector<std::string>{"hide", "show"}));
}

}  // namespace
