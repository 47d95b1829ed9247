/*
 * Drives the main window from load to unload and checks where its menus, toolbars and pop-ups
 * lead. The menus exist only after the load, which the splash starts, and the window takes no
 * input until the splash closes. Toolbar t goes by several numbers: menu item 8 + t, toolbar
 * pop-up item 1 + t, and stored band t + 2. Effects are read from lists the fixture fills, such as
 * created windows and played sounds, so tests clear these before they count.
 */
#include "shell/main_window.h"

#include "shell/help_window.h"
#include "shell/logo_window.h"
#include "shell/numbered_menu.h"
#include "shell/splash_window.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <map>

namespace {

// The windows each command opens, as the menu bar and toolbar tables give them.
const std::map<int, QString> kMenuWindows{
    {2, "frmCalculator"},        {3, "frmAutoCAD"},          {4, "frmΕπιλογές"},     {15, "frmΑΘεμ"},
    {16, "frmΒΘεμ"},             {17, "frmΓΘεμ"},            {19, "frmΕμπροσθοτομία"}, {20, "frmΟπισθοτομία"},
    {22, "frmΣυν_Ευθεία"},       {23, "frmΣυν_Παράλ"},       {24, "frmΣυν_Κάθετες"},   {26, "frmΣυν_Κύκλος"},
    {28, "frmΣυνορθώσειςΕμπροσθ"}, {29, "frmΣυνορθώσειςΟπισθ"}, {31, "frmΧωροσταθμικό"}, {32, "frmΌδευση"},
    {34, "frmΑναλυτική"},        {35, "frmΣημεία"},          {36, "frmΚύκλος3"},       {37, "frmΕμβαδά"},
    {39, "frmΤετράγωνο"},
};

// Positions start at 1 and count separators too, so position 4 of toolbar 0 is its separator. A
// null flag stands for a window opened without one.
struct ButtonCase {
    int toolbar;
    int position;
    const char* window;  // nullptr: a separator or a command without a window
    const char* flag;
};

const ButtonCase kButtons[] = {
    {0, 1, "frmΑΘεμ", nullptr},
    {0, 2, "frmΒΘεμ", nullptr},
    {0, 3, "frmΓΘεμ", nullptr},
    {0, 4, nullptr, nullptr},
    {0, 5, "frmΕμπροσθοτομία", nullptr},
    {0, 6, "frmΕμπροσθοτομία", "ΆνοιγμαΕμπρΜεΠλευρική"},
    {0, 7, "frmΟπισθοτομία", nullptr},
    {1, 1, "frmΣυν_Ευθεία", nullptr},
    {1, 2, "frmΣυν_Παράλ", nullptr},
    {1, 3, "frmΣυν_Κάθετες", nullptr},
    {1, 4, "frmΣυν_Κύκλος", nullptr},
    {1, 5, nullptr, nullptr},
    {1, 6, "frmΣυνορθώσειςΕμπροσθ", nullptr},
    {1, 7, "frmΣυνορθώσειςΟπισθ", "ΆνοιγμαΠολΟπισθΜεγωνιακή"},
    {1, 8, "frmΣυνορθώσειςΟπισθ", nullptr},
    {1, 9, nullptr, nullptr},
    {1, 10, "frmΧωροσταθμικό", nullptr},
    {1, 11, "frmΌδευση", nullptr},
    {2, 1, "frmΑναλυτική", nullptr},
    {2, 2, "frmΣημεία", nullptr},
    {2, 3, "frmΚύκλος3", nullptr},
    {2, 4, "frmΕμβαδά", nullptr},
    {2, 5, "frmΤετράγωνο", nullptr},
    {3, 1, "frmAutoCAD", nullptr},
    {3, 2, "frmΕπιλογές", nullptr},
    {3, 3, "frmCalculator", nullptr},
};

// frmAbout is added by hand because kMenuWindows does not list it. A test that registers all these
// names can take an empty list of created windows as proof that no command ran.
QStringList allWindowNames()
{
    QStringList names;
    for (const auto& [item, name] : kMenuWindows)
        names << name;
    names << QStringLiteral("frmAbout");
    return names;
}

class MainWindowTest : public ShellFixture {};

TEST_F(MainWindowTest, SettingsAreReadBeforeTheMenusAreBuilt)
{
    // Stored band 3 is toolbar 1, menu item 9 and toolbar pop-up item 2; band 5 is toolbar 3, menu
    // item 11 and pop-up item 4. Only these two must come up hidden.
    store->SaveSetting("Coolbar", "Band 3 Visible", "False");
    store->SaveSetting("Coolbar", "Band 5 Visible", "False");
    frmMain main(workbench, desktop, *store);
    main.setQuitOnUnload(false);
    EXPECT_EQ(main.m_Menus(), nullptr);
    frmSplash splash(desktop, &main);  // the splash's load loads the main window
    ASSERT_NE(main.m_Menus(), nullptr);
    const std::pair<int, bool> items[] = {{8, true}, {9, false}, {10, true}, {11, false}};
    // One stored value has to reach three places. For item 9 these are the menu's check mark,
    // pop-up item 9 - 7 = 2 and toolbar 9 - 8 = 1.
    for (const auto& [item, shown] : items) {
        EXPECT_EQ(main.m_Menus()->checked(item), shown) << item;
        EXPECT_EQ(main.m_ToolbarPopUp()->checked(item - 7), shown) << item;
        EXPECT_EQ(main.Toolbar(item - 8)->isHidden(), !shown) << item;
    }
    EXPECT_FALSE(main.m_Menus()->checked(13));
    // The splash still exists here, so the main window must be disabled.
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(main.menuBar()->objectName(), "c_Menu_Toolbar");
}

TEST_F(MainWindowTest, SplashClosesOnACharacterKeyOnly)
{
    struct KeyCase { Qt::Key key; bool closes; };
    const KeyCase cases[] = {
        {Qt::Key_Right, false}, {Qt::Key_F1, false}, {Qt::Key_Shift, false}, {Qt::Key_Tab, false},
        {Qt::Key_A, true},      {Qt::Key_5, true},   {Qt::Key_Return, true}, {Qt::Key_Escape, true},
        {Qt::Key_Backspace, true}, {Qt::Key_Space, true},
    };
    // Every key gets a fresh main window and splash, because a key that closes the splash uses
    // both up.
    for (const auto& c : cases) {
        frmMain main(workbench, desktop, *store);
        main.setQuitOnUnload(false);
        sounds.clear();
        auto* splash = new frmSplash(desktop, &main);
        // Deletion on close lets the QPointer tell whether the key closed the splash: it turns
        // null once the object is gone.
        splash->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmSplash> alive(splash);
        splash->show();
        main.show();
        EXPECT_EQ(splash->timer()->interval(), 1800);
        EXPECT_TRUE(splash->timer()->isSingleShot());
        QTest::keyClick(splash, c.key);
        // The deletion is posted as an event, so the pointer can be checked only after events have
        // been processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(alive.isNull(), c.closes) << c.key;
        EXPECT_EQ(main.isEnabled(), c.closes) << c.key;
        // The sound is tied to the closing: an ignored key must leave the list empty, and a
        // closing one must add exactly one entry.
        EXPECT_EQ(sounds, c.closes ? std::vector<QString>{sound(10)} : std::vector<QString>{}) << c.key;
        // Removes a splash that an ignored key left open, before the main window it points to goes
        // out of scope. Deleting null does nothing in the other cases.
        delete alive.data();
    }
}

TEST_F(MainWindowTest, MainWindowTakesNoInputUntilTheSplashCloses)
{
    registerWindows(allWindowNames());
    frmMain main(workbench, desktop, *store);
    main.setQuitOnUnload(false);
    auto* splash = new frmSplash(desktop, &main);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    main.show();
    // Both ways in are tried, a toolbar action and a direct call of the menu command, since
    // disabling the widget alone would not stop the second.
    main.findChild<QAction*>("Toolbar(0).Button1")->trigger();
    main.m_Menus_Click(15);
    EXPECT_TRUE(created.empty());
    // The timer is restarted with 1 ms so that the test need not wait the normal 1800 ms. This
    // time the splash closes by its timer, not by a key.
    splash->timer()->setInterval(1);
    splash->timer()->start();
    QTRY_VERIFY(main.isEnabled());
    main.m_Menus_Click(15);
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(MainWindowTest, MenuBarHasFortyEightNumberedItemsInFiveMenus)
{
    auto main = loadedMain();
    NumberedMenu* menus = main->m_Menus();
    ASSERT_EQ(menus->count(), 48);
    QStringList titles;
    for (QAction* head : main->menuBar()->actions())
        titles << head->text();
    EXPECT_EQ(titles, QStringList({"&Εργαλεία", "&Τοπογραφία", "&Συνόρθωση...", "&Αναλυτ.Γεωμετρία", "&Βοήθεια"}));
    for (int item : {1, 14, 21, 33, 40})
        EXPECT_EQ(menus->parentItem(item), 0) << item;
    // Item 5 is itself a submenu under item 1 and holds items 8 to 13, the toolbar switches among
    // them.
    EXPECT_EQ(menus->parentItem(5), 1);
    for (int item = 8; item <= 13; ++item)
        EXPECT_EQ(menus->parentItem(item), 5) << item;
    EXPECT_EQ(menus->caption(7), "&Έξοδος");
    EXPECT_EQ(menus->caption(48), "&Πληροφορίες");
    for (int item : {6, 12, 18, 25, 27, 30, 38, 42, 47})
        EXPECT_TRUE(menus->isSeparator(item)) << item;
    for (int item = 1; item <= 48; ++item) {
        ASSERT_NE(menus->action(item), nullptr) << item;
        // The action's data carries the item number, which is what ties an action to its numbered
        // command.
        EXPECT_EQ(menus->action(item)->data().toInt(), item);
        // Item 12 is a separator and item 13 is disabled; the other 46 can be chosen.
        EXPECT_EQ(menus->enabled(item), item != 12 && item != 13) << item;
    }
}

TEST_F(MainWindowTest, EveryMenuItemReachesItsWindow)
{
    registerWindows(allWindowNames());
    auto main = loadedMain();
    for (const auto& [item, name] : kMenuWindows) {
        // Cleared for each item, so that the counts below belong to this click alone.
        created.clear();
        sounds.clear();
        main->m_Menus_Click(item);
        if (item == 3 || item == 4) {
            // Single windows: the first command made the one instance.
            ASSERT_LE(created.size(), 1u) << item;
        } else {
            ASSERT_EQ(created.size(), 1u) << item;
            EXPECT_EQ(created[0]->objectName(), name) << item;
            // Only items 31 and 32 make their window ask for the number of vertices; for the
            // others the request must not be made.
            EXPECT_EQ(created[0]->askedForVertices, item == 31 || item == 32) << item;
            EXPECT_EQ(created[0]->openingFlag, window_contract::OpeningFlag::None) << item;
        }
        EXPECT_EQ(sounds, std::vector<QString>{sound(9)}) << item;
    }
}

TEST_F(MainWindowTest, EveryToolbarButtonReachesItsWindow)
{
    registerWindows(allWindowNames());
    auto main = loadedMain();
    for (const auto& c : kButtons) {
        created.clear();
        main->Toolbar_ButtonClick(c.toolbar, c.position);
        // Toolbar 3 opens single windows at positions 1 and 2, where a later click need not create
        // anything, so a count of 1 would not hold in general.
        if (!c.window || (c.toolbar == 3 && c.position <= 2))
            continue;  // separators; single windows are covered below
        ASSERT_EQ(created.size(), 1u) << c.toolbar << "/" << c.position;
        EXPECT_EQ(created[0]->objectName(), QString::fromUtf8(c.window));
        // The flag without a meaning has an empty name, so a null flag in the table is compared as
        // an empty string.
        EXPECT_EQ(window_contract::Flag_Name(created[0]->openingFlag), QString::fromUtf8(c.flag ? c.flag : ""))
            << c.toolbar << "/" << c.position;
    }
    // A separator does nothing, not even the sound.
    sounds.clear();
    created.clear();
    main->Toolbar_ButtonClick(0, 4);
    main->Toolbar_ButtonClick(1, 9);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(created.empty());
    // Every button is a real toolbar action with its tool tip, after the band's caption.
    EXPECT_EQ(main->Toolbar(1)->actions().size(), 1 + 11);
    // The band's caption is action 0, so a button's index equals its position: 1 + 3 is the fourth
    // button, the one after the three in kButtons.
    EXPECT_EQ(main->Toolbar(3)->actions().at(1 + 3)->toolTip(), "Κλείσιμο");
}

TEST_F(MainWindowTest, AButtonUnderTheMouseLosesItsHighlightWhileTheWindowIsHidden)
{
    auto main = loadedMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QWidget* button = main->Toolbar(0)->widgetForAction(
        main->Toolbar(0)->findChild<QAction*>(QStringLiteral("Toolbar(0).Button2")));
    ASSERT_NE(button, nullptr);
    QTest::mouseMove(button, button->rect().center());
    // The mouse move reaches the button through the event loop, so the test waits until the
    // highlight is really there; otherwise the last check would pass for no reason.
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->underMouse(); }));
    // A pick hides the main window; the mouse is elsewhere when it comes back.
    main->hide();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // Hiding the window has to clear the state itself, as no leave event can be counted on while
    // the window is away.
    EXPECT_FALSE(button->underMouse());
}

TEST_F(MainWindowTest, SameComputationTwiceGivesTwoWindowsButSingleWindowsStayOne)
{
    registerWindows(allWindowNames());
    auto main = loadedMain();
    main->m_Menus_Click(15);
    main->m_Menus_Click(15);
    EXPECT_EQ(created.size(), 2u);
    EXPECT_EQ(main->workspace()->subWindowList().size(), 2);
    // Only the record is emptied; the windows stay open. The three commands that follow, two from
    // the menu and one from the toolbar, must share one instance.
    created.clear();
    main->m_Menus_Click(3);
    main->m_Menus_Click(3);
    main->Toolbar_ButtonClick(3, 1);
    EXPECT_EQ(created.size(), 1u);
    created.clear();
    main->m_Menus_Click(4);
    main->m_Menus_Click(4);
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(MainWindowTest, CommandsWithoutTheirWindowDoNothing)
{
    auto main = loadedMain();
    for (int item = 1; item <= 48; ++item) {
        // No windows are registered here, so the remaining commands find nothing to open. The
        // items left out act without a registered window: 7 ends the program, 41 opens the help,
        // and 8 to 11 switch toolbars.
        if (item == 7 || item == 41 || (item >= 8 && item <= 11))
            continue;
        main->m_Menus_Click(item);
    }
    EXPECT_TRUE(main->workspace()->subWindowList().isEmpty());
    EXPECT_TRUE(main->isVisible());
    // Items 12 and 13 cannot be chosen: no command, no sound.
    sounds.clear();
    main->m_Menus_Click(12);
    main->m_Menus_Click(13);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MainWindowTest, HelpWebMailAndRegistration)
{
    auto main = loadedMain();
    main->m_Menus_Click(41);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    EXPECT_EQ(desktop.helpWindow()->currentPage(), "Manual\\Home.htm");
    EXPECT_FALSE(desktop.helpWindow()->showingNotFound());
    desktop.helpWindow()->close();
    main->m_Menus_Click(43);
    main->m_Menus_Click(44);
    // Asserted before the entries are indexed. Item 43 must come first, with a web address, and
    // item 44 second, with a mail address.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].startsWith("https://"));
    EXPECT_TRUE(opened[1].startsWith("mailto:"));
    main->m_Menus_Click(45);  // a missing program is ignored without a message
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], QDir(folder.path()).filePath("register"));
}

TEST_F(MainWindowTest, BandTogglesKeepMenuAndContextMenuInStep)
{
    auto main = loadedMain();
    // Menu item 9 and toolbar pop-up item 2 stand for the same band, toolbar 1. The change is made
    // in one menu and has to show in the other, then the reverse.
    main->m_Menus_Click(9);
    EXPECT_TRUE(main->Toolbar(1)->isHidden());
    EXPECT_FALSE(main->m_Menus()->checked(9));
    EXPECT_FALSE(main->m_ToolbarPopUp()->checked(2));
    EXPECT_FALSE(main->m_Menus()->action(9)->isChecked());

    // Queued first, because CoolBar_MouseUp does not return while its menu is open.
    chooseInNextPopUp(2);
    main->CoolBar_MouseUp(main->mapToGlobal(QPoint(20, 40)));
    EXPECT_FALSE(main->Toolbar(1)->isHidden());
    EXPECT_TRUE(main->m_Menus()->checked(9));
    EXPECT_TRUE(main->m_ToolbarPopUp()->checked(2));

    // A click outside the context menu changes nothing.
    chooseInNextPopUp(0);
    main->CoolBar_MouseUp(main->mapToGlobal(QPoint(20, 40)));
    EXPECT_FALSE(main->Toolbar(1)->isHidden());

    // Hiding every toolbar leaves the menu bar.
    for (int item = 8; item <= 11; ++item)
        main->m_Menus_Click(item);
    // All four toolbars were visible before the loop above, so one switch each has hidden them
    // all.
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(main->Toolbar(t)->isHidden());
    EXPECT_TRUE(main->menuBar()->isVisible());
}

// Each toolbar band shows its caption at its start; the band menu and the band bar's
// context menu name the bands alike, and a caption goes and comes with its band.
TEST_F(MainWindowTest, BandsShowTheirCaptionsInStepWithTheBandMenus)
{
    auto main = loadedMain();
    const QString captions[] = {"Τοπογραφία", "Συνορθώσεις", "Αναλ.Γεωμετρία", "Εργαλεία"};
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        QToolBar* toolbar = main->Toolbar(t);
        // Captions are numbered like the stored bands, two above the toolbar: toolbar 0 has
        // BandCaption(2).
        auto* caption = toolbar->findChild<QLabel*>(QStringLiteral("BandCaption(%1)").arg(t + 2));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), captions[t]);
        EXPECT_EQ(toolbar->windowTitle(), captions[t]);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(toolbar->widgetForAction(toolbar->actions().first()), caption);  // at the band's start
        EXPECT_EQ(main->m_Menus()->caption(8 + t), "&" + captions[t]);
        EXPECT_EQ(main->m_ToolbarPopUp()->caption(1 + t), "&" + captions[t]);
        main->m_Menus_Click(8 + t);
        EXPECT_FALSE(caption->isVisible());
        // The second switch shows the caption's return and also puts the band back before the next
        // toolbar is tested.
        main->m_Menus_Click(8 + t);
        EXPECT_TRUE(caption->isVisible());
    }
}

TEST_F(MainWindowTest, RightButtonOnTheBandBarShowsItsContextMenu)
{
    auto main = loadedMain();
    // Pop-up item 4 is toolbar 3, menu item 11. The same choice is made twice, once from a toolbar
    // and once from the menu bar: the first hides the band and the second brings it back.
    chooseInNextPopUp(4);
    QTest::mouseRelease(main->Toolbar(0), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(main->Toolbar(3)->isHidden());
    EXPECT_FALSE(main->m_Menus()->checked(11));
    chooseInNextPopUp(4);
    QTest::mouseRelease(main->menuBar(), Qt::RightButton, {}, QPoint(600, 5));
    EXPECT_FALSE(main->Toolbar(3)->isHidden());
    EXPECT_TRUE(main->m_Menus()->checked(11));
}

TEST_F(MainWindowTest, ChoosingAMenuBarActionRunsItsCommand)
{
    auto main = loadedMain();
    main->m_Menus()->action(10)->trigger();  // as a click in the menu would
    EXPECT_TRUE(main->Toolbar(2)->isHidden());
    // A checkable action flips its own mark when triggered, so the command has to set the mark to
    // match the band. Flipping it a second time would leave it checked beside a hidden toolbar.
    EXPECT_FALSE(main->m_Menus()->action(10)->isChecked());
    EXPECT_FALSE(main->m_ToolbarPopUp()->checked(3));
}

TEST_F(MainWindowTest, GridPopUpReturnsTheChosenNumber)
{
    auto main = loadedMain();
    NumberedMenu* grid = main->m_GridPopUp();
    ASSERT_EQ(grid->count(), 11);
    for (int item : {4, 6, 9})
        EXPECT_TRUE(grid->isSeparator(item)) << item;
    EXPECT_EQ(grid->caption(8), "Λήψη Σημείων από Auto&CAD");
    for (int item : {1, 3, 5, 7, 8, 10, 11}) {
        chooseInNextPopUp(item);
        EXPECT_EQ(main->showGridPopUp(main->mapToGlobal(QPoint(100, 100))), item);
    }
    chooseInNextPopUp(0);
    // 0 means that the menu was closed without a choice, which works because the items are
    // numbered from 1.
    EXPECT_EQ(main->showGridPopUp(main->mapToGlobal(QPoint(100, 100))), 0);
}

TEST_F(MainWindowTest, StatusTextFollowsTheHighlightedItem)
{
    auto main = loadedMain();
    main->m_Menus_ItemHighlight(2, true, false);
    EXPECT_EQ(main->statusText(), "Εκτέλεση μαθηματικών πράξεων");
    main->m_Menus_ItemHighlight(15, true, false);
    EXPECT_EQ(main->statusText(), "A' Θεμελιώδες Πρόβλημα της Τοπογραφίας : Υπολογισμός Νέου Σημείου");
    main->m_Menus_ItemHighlight(43, true, false);
    EXPECT_EQ(main->statusText(), "Η σελίδα της εφαρμογής 'Ζαρμέτη' στο Internet");
    main->m_Menus_ItemHighlight(45, true, false);
    EXPECT_EQ(main->statusText(), "Στείλτε τα στοιχεία σας για να ειδοποιηθείτε για αναβαθμίσεις...");
    // Item 8 has no text of its own, so highlighting it must clear what item 45 left in the status
    // bar.
    main->m_Menus_ItemHighlight(8, true, false);
    EXPECT_EQ(main->statusText(), "");
    main->m_Menus_ItemHighlight(7, true, false);
    QTest::mouseMove(main->workspace()->viewport(), QPoint(50, 50));
    EXPECT_EQ(main->statusText(), "");
}

TEST_F(MainWindowTest, LogoStaysCentredInTheWorkspace)
{
    auto main = loadedMain();
    main->resize(1000, 700);
    // The resize reaches the workspace and its logo through events, so the geometry is read only
    // after they are processed.
    QCoreApplication::processEvents();
    const QWidget* viewport = main->workspace()->viewport();
    const QRect logo = main->logo()->geometry();
    // One pixel is allowed for whole-number rounding: a 40-pixel rectangle starting at 0 ends at
    // 39, so its centre is 19, not 20.
    EXPECT_NEAR(logo.center().x(), viewport->width() / 2, 1);
    EXPECT_NEAR(logo.center().y(), viewport->height() / 2, 1);
    main->m_Menus_Click(8);  // a band less changes the workspace's height
    QCoreApplication::processEvents();
    const QRect moved = main->logo()->geometry();
    EXPECT_NEAR(moved.center().y(), viewport->height() / 2, 1);
    // A workspace smaller than the logo: negative place, still centred.
    main->logo()->centreIn(QSize(40, 20));
    EXPECT_LT(main->logo()->x(), 0);
    EXPECT_LT(main->logo()->y(), 0);
    // The width of 40 puts the centre at 20, though the logo's left edge lies outside the
    // workspace.
    EXPECT_NEAR(main->logo()->geometry().center().x(), 20, 1);
}

TEST_F(MainWindowTest, UnloadReleasesConnectionsBeforeWritingSettingsOnce)
{
    std::vector<QString> order;
    // The stored serial entry tells whether the settings have been written. The first release
    // notes that it ran before the save, the second throws, and the third shows that the rest
    // still run.
    workbench.connectionReleases() = {
        [&] { order.push_back(store->contains("Version", "Serial") ? "spreadsheet after save" : "spreadsheet"); },
        [&] { throw std::runtime_error("CAD connection already gone"); },
        [&] { order.push_back("cad"); },
    };
    auto main = loadedMain();
    main->setMessageBoxUnload([&] {
        order.push_back(store->contains("Version", "Serial") ? "message box" : "message box before save");
    });
    registerWindows({"frmΑΘεμ"});
    main->m_Menus_Click(15);  // an open computation window does not keep the program alive
    main->m_Menus_Click(9);   // hidden at exit, hidden at the next start
    messages::ScopedAssistant box(workbench.messages());
    // The close is accepted even though a release has thrown.
    EXPECT_TRUE(main->close());
    // This order is the rule: connections go first, then the settings are written, and the message
    // box is unloaded last. A step out of place would leave one of the longer texts here.
    EXPECT_EQ(order, (std::vector<QString>{"spreadsheet", "cad", "message box"}));
    // The release that failed is reported, and did not stop the others.
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(box.requests()[0].strLabels.find("CAD connection already gone"), std::string::npos);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_EQ(store->GetSetting("Coolbar", "Band 3 Visible", ""), "False");
    main->MDIForm_Unload();  // the end of the session after the close: nothing twice
    // Still the two releases that did not throw and the message box, so the second unload added
    // nothing.
    EXPECT_EQ(order.size(), 3u);

    // A second main window on the same store plays the next start, and must find toolbar 1 hidden
    // as it was at exit.
    frmMain next(workbench, desktop, *store);
    next.setQuitOnUnload(false);
    next.MDIForm_Load();
    EXPECT_FALSE(next.m_Menus()->checked(9));
    EXPECT_FALSE(next.m_ToolbarPopUp()->checked(2));
}

}  // namespace
