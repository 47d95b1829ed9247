// What the main window gives the window helpers: the grid menu, the result menus and
// the windows of its commands.

#include "workbench/grid_helpers.h"
#include "workbench/result_offer.h"
#include "workbench/window_contract.h"
#include "workbench/window_names.h"
#include "shell/main_window.h"
#include "shell/numbered_menu.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"

#include "core/messages.h"
#include "core/popup_point.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "grid/tabulon.h"
#include "platform/spreadsheet/workbook.h"
#include "workbench/control_helpers.h"
#include "testing/scripted_messages.h"

#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

class HelperWiringTest : public ShellFixture {};

// Chooses the action with that data in the next pop-up menu with the given button,
// or closes the menu with Esc when there is none.
void chooseInNextMenu(QObject* context, int data, Qt::MouseButton button = Qt::LeftButton)
{
    // An open pop-up menu runs its own event loop and holds up its caller, so the choice is queued
    // before the call that opens the menu. The zero timer then fires inside that loop. The context
    // object cancels the timer if it is destroyed first.
    QTimer::singleShot(0, context, [data, button] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().toInt() == data) {
                // A real click at the item's centre, not a trigger, because the button used is
                // part of what is tested.
                QTest::mouseClick(menu, button, {}, menu->actionGeometry(action).center());
                return;
            }
        // Without this key a menu lacking the item would stay open and its caller would never
        // return.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
}

// Messages of the "zarmeti.windows" category while the object lives.
class WindowLog {
public:
    // The handler that was installed before is kept and put back by the destructor, so nested
    // objects have to end in reverse order.
    WindowLog() { previous_ = qInstallMessageHandler(&WindowLog::record); }
    ~WindowLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        // The handler is a plain function without an object, so the list is static. It outlives
        // each WindowLog, and a test has to clear it before counting.
        static QStringList list;
        return list;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category may be null, so it is tested before it is compared. Messages of other
        // categories are dropped, not passed to the previous handler.
        if (context.category && QByteArray(context.category) == "zarmeti.windows")
            lines() << text;
    }
    QtMessageHandler previous_;
};

}  // namespace

TEST_F(HelperWiringTest, TheResultMenusAreBuiltWithTheirItems)
{
    auto main = loadedMain();
    struct Case {
        QMenu* menu;
        const char* name;
        const char* title;
        QStringList items;
        QStringList captions;
    };
    const Case cases[] = {
        {main->mnuPoint_Place1(), "mnuPoint_Place1", "Ραπορτάρισμα/Αποθήκευση αποτελέσματος",
         {"mnuPoint_Place(0)", "mnuPoint_Place(1)"},
         {"&Αποθήκευση σημείου στο EXCEL", "&Ραπορτάρισμα σημείου στο AutoCAD"}},
        {main->mnuLine1(), "mnuLine1", "Ραπορτάρισμα/Αποθήκευση Ευθείας", {"mnuLine(0)", "mnuLine(1)"},
         {"&Αποθήκευση Ευθείας στο EXCEL", "&Σχεδίαση Ευθείας στο AutoCAD"}},
        {main->mnuDraw_Circle1(), "mnuDraw_Circle1", "Σχεδίαση κύκλου", {"mnuDraw_Circle"},
         {"Σχεδίαση κύκλου στο AutoCAD"}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.menu, nullptr) << c.name;
        EXPECT_EQ(c.menu->objectName(), c.name);
        EXPECT_EQ(c.menu->title(), QString::fromUtf8(c.title));
        // Asserted, not just expected, because the loop below indexes both action and text lists
        // by this size.
        ASSERT_EQ(c.menu->actions().size(), c.items.size()) << c.name;
        for (int i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(c.menu->actions()[i]->objectName(), c.items[i]);
            EXPECT_EQ(c.menu->actions()[i]->text(), c.captions[i]);
        }
    }
}

TEST_F(HelperWiringTest, AResultOfferedPopsTheMatchingMenuWhoseItemRunsItsHandler)
{
    auto main = loadedMain();
    {
        // The point menu's first item with the right button: the handler attaches to
        // the workbook (none open here: it asks, and "Άκυρο" ends it).
        messages::ScopedAssistant answers(workbench.messages(), {messages::AssistantResult{1}});
        chooseInNextMenu(main.get(), 0, Qt::RightButton);
        workbench.offerResult(PopUpPointData{1, 2, 3}, main->mapToGlobal(QPoint(50, 50)));
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].strButtons, "Ξανά|Άκυρο");
        // The question showed the workbook window for the user to open a workbook in.
        if (QWidget* shown = workbench.workbook().visibleWindow())
            shown->hide();
    }
    {
        // A dismissed menu runs nothing.
        messages::ScopedAssistant answers(workbench.messages());
        // No item matches -1, so the helper closes the menu with Esc and the handler must not ask
        // anything.
        chooseInNextMenu(main.get(), -1);
        workbench.offerResult(PopUpLineData{1, 2, 0, 3}, main->mapToGlobal(QPoint(50, 50)));
        EXPECT_TRUE(answers.requests().empty());
    }
}

TEST_F(HelperWiringTest, TheRightButtonOnAPointGridOpensTheGridMenu)
{
    auto main = loadedMain();
    QWidget window;
    auto* grid = new tabulon(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    window.resize(300, 200);
    grid->setCols(3);
    grid->setRows(3);
    grid->setRowHeader(false);
    // Both rows start with the same text, so the 1 and 2 read at the end can only come from the
    // numbering.
    for (int r = 1; r <= 2; ++r)
        grid->setTextMatrix(r, 1, QStringLiteral("Σ"));
    // The grid sits in a window of its own, outside the main window. The workbench is the only
    // link given between the grid and the main window's menu.
    mnΠεριβάλλον::Attach_Grid_Menu(workbench, *grid);
    window.show();

    chooseInNextMenu(main.get(), 5);  // "&Αυτόματη Αρίθμηση"
    const QPoint cell(30, 24);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cell);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(main->m_GridPopUp()->caption(5), QStringLiteral("&Αυτόματη Αρίθμηση"));
}

TEST_F(HelperWiringTest, EveryMenuItemWhoseWindowExistsOpensIt)
{
    program_windows::Register_Program_Windows(workbench, desktop);
    auto main = loadedMain();
    messages::ScopedAssistant cancelEverything(workbench.messages());
    for (const auto& item : main_commands::menuBarItems()) {
        const auto& command = item.command;
        // Items without a window or with an unregistered one are passed over. So are modal
        // windows, which would keep the click from returning until someone closed them.
        if (command.window.isEmpty() || !workbench.windows().hasWindow(command.window)
            || command.kind == main_commands::CommandKind::ModalWindow)
            continue;
        main->m_Menus_Click(item.number);
        QWidget* opened = nullptr;
        // A command may open a sub-window of the workspace or a window of its own. Searching all
        // widgets by object name finds both kinds.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == command.window)
                opened = w;
        EXPECT_NE(opened, nullptr) << item.number << " " << command.window.toStdString();
        main->workspace()->closeAllSubWindows();
        // closeAllSubWindows does not reach a top-level window, so that one is closed here before
        // the next item is tried.
        if (opened && opened->isWindow())
            opened->close();
    }
}

TEST_F(HelperWiringTest, AnUnregisteredWindowOrAMissingContractIsLogged)
{
    WindowLog log;
    WindowLog::lines().clear();
    auto main = loadedMain();
    main->m_Menus_Click(15);
    ASSERT_EQ(WindowLog::lines().size(), 1);
    EXPECT_TRUE(WindowLog::lines()[0].contains(window_names::frmΑΘεμ));

    QWidget plain;
    plain.setObjectName(window_names::frmΌδευση);
    // The widget has the right name but is a bare QWidget, so it cannot take the request: the call
    // returns false and logs a line.
    EXPECT_FALSE(window_contract::Ask_For_Vertices(&plain));
    EXPECT_FALSE(window_contract::Open_With_Flag(&plain, window_contract::OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική));
    EXPECT_TRUE(window_contract::Open_With_Flag(&plain, window_contract::OpeningFlag::None));
    // One line came from the command and one from each of the two calls that returned false.
    // OpeningFlag::None asks nothing of the window, so it succeeds without a line.
    EXPECT_EQ(WindowLog::lines().size(), 3);
}

namespace {

// A result caption as a computation window shows it: a link once there is a result;
// a release over it offers the result.
class ResultCaption : public QLabel {
public:
    ResultCaption(Workbench& workbench, const QString& text, QWidget* parent)
        : QLabel(text, parent), workbench_(workbench)
    {
    }
    PopUpValue result;

protected:
    // Does not call QLabel's own handler, and offers the result whichever button was released. The
    // position is made global because the menu opens at a place on the screen.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        workbench_.offerResult(result, event->globalPosition().toPoint());
    }

private:
    Workbench& workbench_;
};

}  // namespace

TEST_F(HelperWiringTest, AReleaseOnAResultCaptionOffersThePointMenuWhoseFirstItemWritesTheRow)
{
    auto main = loadedMain();
    // With a workbook already open the handler has one to write to, so the only question left is
    // the one for the point's code.
    workbook_app::Open_Empty_Workbook(workbench.workbook());
    QWidget window;
    auto* caption = new ResultCaption(workbench, QStringLiteral("Σημείο"), &window);
    caption->result = PopUpPointData{2.5, 3.5, 0};
    mnΠεριβάλλον::Link_Label(*caption, mnΠεριβάλλον::kLinkOn);
    window.resize(200, 100);
    window.show();

    messages::ScopedAssistant code(workbench.messages(), {messages::AssistantResult{std::string("Σ1")}});
    chooseInNextMenu(main.get(), 0);
    // The release opens the menu from inside this call, which returns once the queued choice has
    // been made; the sheet can be read straight after it.
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(10, 5));
    const workbook::Sheet& sheet = workbench.workbook().workbook()->activeSheet();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Σ1"));
    // The third number of the point data acts as the count of decimals. With 0, halves go to the
    // even neighbour: 2.5 is written as 2 and 3.5 as 4. With 2, as in the next offer, 7.25 and
    // 8.75 stay as they are.
    EXPECT_EQ(sheet.value(1, 2), workbook::CellValue(2.0));
    EXPECT_EQ(sheet.value(1, 3), workbook::CellValue(4.0));

    // The next offer's item runs once, with that offer's point only.
    caption->result = PopUpPointData{7.25, 8.75, 2};
    messages::ScopedAssistant second(workbench.messages(), {messages::AssistantResult{std::string("Σ2")}});
    chooseInNextMenu(main.get(), 0);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(second.requests().size(), 1u);
    // Two rows are in use and row 1 holds the newer point, so a new point goes in at the top and
    // the earlier one moves down.
    EXPECT_EQ(sheet.usedRows(), 2);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("Σ2"));
    EXPECT_EQ(sheet.value(1, 2), workbook::CellValue(7.25));
    EXPECT_EQ(sheet.value(1, 3), workbook::CellValue(8.75));
}
