#include "controls/trayicon/ktrayicon.h"
#include "controls/trayicon/tray_page.h"

#include "controls/common/tests/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An owner window with its hidden menu and an icon shown through a fake.
struct TrayFixture {
    QWidget owner;
    QMenu* menu = new QMenu(&owner);
    QAction* back = menu->addAction(QString::fromUtf8("Επιστροφή"));
    FakeTrayBackend* fake = new FakeTrayBackend;
    KTrayIcon tray{std::unique_ptr<TrayIconBackend>(fake)};
    TrayFixture()
    {
        tray.setTraymenu(menu);
        EXPECT_EQ(tray.Add(QIcon(), QString::fromUtf8(" Ζαρμέτη ")), KTrayIcon::kOk);
    }
    ~TrayFixture() { menu->hide(); }
};

}  // namespace

TEST(KTrayIcon, AddShowsTheIconOnceAndCutsTheTooltip)
{
    TrayFixture f;
    EXPECT_TRUE(f.tray.TrayOn());
    EXPECT_TRUE(f.fake->shown());
    EXPECT_EQ(f.tray.ownerWindow(), &f.owner);
    const QString longTip(70, QChar(u'α'));
    EXPECT_EQ(f.tray.Add(QIcon(), longTip), KTrayIcon::kOk);  // shown already: changed, not added again
    EXPECT_EQ(f.fake->addCount(), 1);
    EXPECT_EQ(f.fake->toolTip(), QString(63, QChar(u'α')));
}

TEST(KTrayIcon, AddReportsWhyTheIconIsNotShown)
{
    auto* fake = new FakeTrayBackend;
    KTrayIcon tray{std::unique_ptr<TrayIconBackend>(fake)};
    EXPECT_EQ(tray.Add(QIcon(), "tip"), KTrayIcon::kNoMenu);
    QMenu orphan;
    tray.setTraymenu(&orphan);
    EXPECT_EQ(tray.Add(QIcon(), "tip"), KTrayIcon::kNoOwnerWindow);
    QWidget owner;
    QMenu menu(&owner);
    tray.setTraymenu(&menu);
    fake->setAvailable(false);  // a desktop without a notification area
    EXPECT_EQ(tray.Add(QIcon(), "tip"), KTrayIcon::kIconNotShown);
    EXPECT_FALSE(tray.TrayOn());
    EXPECT_FALSE(fake->shown());
}

TEST(KTrayIcon, ReplaceAndRemove)
{
    TrayFixture f;
    EXPECT_EQ(f.tray.Replace(QIcon(), "new tip"), KTrayIcon::kOk);
    EXPECT_EQ(f.fake->toolTip(), "new tip");
    f.fake->setAvailable(false);
    EXPECT_EQ(f.tray.Replace(QIcon(), "refused"), KTrayIcon::kIconNotShown);
    EXPECT_TRUE(f.tray.TrayOn());
    EXPECT_EQ(f.fake->toolTip(), "new tip");
    EXPECT_EQ(f.tray.Remove(), KTrayIcon::kOk);
    EXPECT_FALSE(f.fake->shown());
    EXPECT_EQ(f.tray.Traymenu(), nullptr);  // set again before the next Add
    EXPECT_EQ(f.tray.Remove(), KTrayIcon::kOk);
    EXPECT_EQ(f.tray.Replace(QIcon(), "off"), KTrayIcon::kOk);
    EXPECT_EQ(f.fake->modifyCount(), 2);
}

TEST(KTrayIcon, RightReleaseShowsTheMenuWithItsDefaultItem)
{
    TrayFixture f;
    f.owner.show();
    f.tray.setDefMenuItem(f.back);
    f.fake->simulate(KTrayIcon::ktrrButtonUp);
    EXPECT_TRUE(f.menu->isVisible());
    EXPECT_EQ(f.menu->defaultAction(), f.back);
}

TEST(KTrayIcon, DefaultItemSetBeforeAddHasNoEffect)
{
    QWidget owner;
    QMenu* menu = new QMenu(&owner);
    QAction* item = menu->addAction("x");
    auto* fake = new FakeTrayBackend;
    KTrayIcon tray{std::unique_ptr<TrayIconBackend>(fake)};
    tray.setTraymenu(menu);
    tray.setDefMenuItem(item);
    ASSERT_EQ(tray.Add(QIcon(), "t"), KTrayIcon::kOk);
    fake->simulate(KTrayIcon::ktrrButtonUp);
    EXPECT_EQ(menu->defaultAction(), nullptr);
    menu->hide();
}

TEST(KTrayIcon, NoMenuWhileTheOwnerIsShownWhenAskedSo)
{
    TrayFixture f;
    f.tray.setDontShowMenuWhenVisible(true);
    f.owner.show();
    f.fake->simulate(KTrayIcon::ktrrButtonUp);
    EXPECT_FALSE(f.menu->isVisible());
    f.owner.hide();
    f.fake->simulate(KTrayIcon::ktrrButtonUp);
    EXPECT_TRUE(f.menu->isVisible());
}

TEST(KTrayIcon, EventsCarryTheButton)
{
    TrayFixture f;
    QList<int> doubles, ups, downs;
    int moves = 0;
    QObject::connect(&f.tray, &KTrayIcon::DblClick, [&](int& b) { doubles << b; });
    QObject::connect(&f.tray, &KTrayIcon::MouseUp, [&](int& b) { ups << b; });
    QObject::connect(&f.tray, &KTrayIcon::MouseDown, [&](int& b) { downs << b; });
    QObject::connect(&f.tray, &KTrayIcon::MouseMove, [&] { ++moves; });
    f.owner.hide();
    f.fake->simulate(KTrayIcon::ktrrButtonDblClk);  // default right action: the menu, not the window
    EXPECT_EQ(doubles, QList<int>{1});
    EXPECT_FALSE(f.owner.isVisible());
    EXPECT_FALSE(f.menu->isVisible());
    for (int message : {512, 513, 514, 516, 999})
        f.fake->simulate(message);
    EXPECT_EQ(downs, (QList<int>{0, 1}));
    EXPECT_EQ(ups, QList<int>{0});
    EXPECT_EQ(moves, 1);

    f.tray.setEnabled(false);
    for (int message : {512, 513, 514, 515, 516, 517, 518})
        f.fake->simulate(message);
    EXPECT_EQ(doubles.size() + ups.size() + downs.size() + moves, 5);
}

TEST(KTrayIcon, LeftDoubleClickBringsTheOwnerBack)
{
    TrayFixture f;
    f.owner.showMinimized();
    f.owner.hide();
    f.fake->simulate(KTrayIcon::ktrLButtonDblClk);
    EXPECT_TRUE(f.owner.isVisible());
    EXPECT_FALSE(f.owner.isMinimized());
}

TEST(KTrayIcon, IconGoesWithItsOwnerWindow)
{
    auto* owner = new QWidget;
    auto* menu = new QMenu(owner);
    auto* fake = new FakeTrayBackend;
    KTrayIcon tray{std::unique_ptr<TrayIconBackend>(fake)};
    tray.setTraymenu(menu);
    ASSERT_EQ(tray.Add(QIcon(), "t"), KTrayIcon::kOk);
    delete owner;
    EXPECT_FALSE(tray.TrayOn());
    EXPECT_FALSE(fake->shown());
}

TEST(KTrayIcon, FactoryGivesTheIconItsBackend)
{
    FakeTrayBackend* made = nullptr;
    const TrayBackendFactory factory = [&made] {
        auto fake = std::make_unique<FakeTrayBackend>();
        made = fake.get();
        return fake;
    };
    KTrayIcon tray(factory);
    EXPECT_EQ(tray.backend(), made);
}

TEST(KTrayIcon, StandInWindowWithoutANotificationArea)
{
    // The offscreen platform has no notification area.
    QWidget owner;
    QMenu* menu = new QMenu(&owner);
    menu->addAction("x");
    auto* backend = new SystemTrayBackend;
    KTrayIcon tray{std::unique_ptr<TrayIconBackend>(backend)};
    tray.setTraymenu(menu);
    ASSERT_EQ(tray.Add(QIcon(), "tip"), KTrayIcon::kOk);
    QWidget* standIn = backend->fallbackWindow();
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->isVisible());
    EXPECT_EQ(standIn->toolTip(), "tip");
    QTest::mouseClick(standIn, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    tray.Remove();
    EXPECT_EQ(backend->fallbackWindow(), nullptr);
}

TEST(KTrayIcon, StandInCoversNoWindowOfTheProgram)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A window over the screen's bottom-right corner, as the drawing window with the
    // coordinates at the right of its status bar.
    QWidget corner;
    corner.setGeometry(screen.right() - 400, screen.bottom() - 300, 400, 300);
    corner.show();
    SystemTrayBackend backend;
    ASSERT_TRUE(backend.add(QIcon(), "tip"));
    QWidget* standIn = backend.fallbackWindow();
    ASSERT_NE(standIn, nullptr);
    EXPECT_FALSE(standIn->geometry().intersects(corner.frameGeometry()));
    EXPECT_TRUE(screen.contains(standIn->geometry()));

    // A window shown later over the stand-in: it steps aside.
    QWidget later;
    later.setGeometry(standIn->geometry().adjusted(-60, -60, 60, 60));
    later.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !standIn->geometry().intersects(later.frameGeometry()); }));
    EXPECT_FALSE(standIn->geometry().intersects(corner.frameGeometry()));
    EXPECT_TRUE(screen.contains(standIn->geometry()));
}

TEST(KTrayIcon, OverAWholeScreenWindowTheStandInTakesTheEmptyEndOfItsMenuBar)
{
    // A window over the whole screen with a menu bar, a central area and a status bar.
    QMainWindow whole;
    whole.menuBar()->addMenu("&Αρχείο");
    whole.setCentralWidget(new QWidget);
    whole.statusBar()->showMessage("0.000, 0.000");
    whole.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    whole.show();
    SystemTrayBackend backend;
    ASSERT_TRUE(backend.add(QIcon(), "tip"));
    QWidget* standIn = backend.fallbackWindow();
    ASSERT_NE(standIn, nullptr);
    const QRect bar(whole.menuBar()->mapToGlobal(QPoint(0, 0)), whole.menuBar()->size());
    EXPECT_TRUE(bar.contains(standIn->geometry())) << "in the menu bar";
    const QRect menu = whole.menuBar()->actionGeometry(whole.menuBar()->actions().front());
    EXPECT_FALSE(standIn->geometry().intersects(menu.translated(bar.topLeft()))) << "clear of the menu";
}

namespace {

// Far above what the placement of a loaded machine takes: the waits end on their condition.
constexpr int kTrayWaitMilliseconds = 60000;

// A window over the whole screen, as a maximised window of the program: a menu bar
// with one menu, a central area and a status bar with the cursor coordinates.
struct WholeScreenWindow {
    QMainWindow window;
    explicit WholeScreenWindow(const char* menu)
    {
        window.menuBar()->addMenu(QString::fromUtf8(menu));
        window.setCentralWidget(new QWidget);
        window.statusBar()->addPermanentWidget(new QLabel("1590.766, 392.114"));
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.show();
    }
    QRect bar() const { return QRect(window.menuBar()->mapToGlobal(QPoint(0, 0)), window.menuBar()->size()); }
    QRect firstMenu() const
    {
        return window.menuBar()->actionGeometry(window.menuBar()->actions().front()).translated(bar().topLeft());
    }
};

}  // namespace

// Two maximised windows, one behind the other: the stand-in goes where the window on
// top shows no control, whichever of the two that is, or, where the one behind has a
// control there, the window activated last.
TEST(KTrayIcon, OverMaximisedWindowsTheStandInCoversNoControlOfTheWindowOnTop)
{
    for (const bool behindHasControlThere : {false, true}) {
        SCOPED_TRACE(behindHasControlThere ? "the window behind has a control at its bar's end" : "empty bar ends");
        WholeScreenWindow behind("&Αρχείο");
        if (behindHasControlThere)
            behind.window.menuBar()->setCornerWidget(new QLabel("Βιβλίο1"), Qt::TopRightCorner);
        WholeScreenWindow front("&Σχέδιο");
        if (behindHasControlThere) {
            behind.window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&behind.window, kTrayWaitMilliseconds));
            front.window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&front.window, kTrayWaitMilliseconds));
        }
        SystemTrayBackend backend;
        ASSERT_TRUE(backend.add(QIcon(), "tip"));
        QWidget* standIn = backend.fallbackWindow();
        ASSERT_NE(standIn, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return front.bar().contains(standIn->geometry()); }, kTrayWaitMilliseconds))
            << "in the menu bar of the window on top";
        EXPECT_FALSE(standIn->geometry().intersects(front.firstMenu()));
        const QRect status(front.window.statusBar()->mapToGlobal(QPoint(0, 0)), front.window.statusBar()->size());
        EXPECT_FALSE(standIn->geometry().intersects(status)) << "clear of the coordinates";
    }
}

// At the program's first start no window has been activated yet: the stand-in takes
// the stacking order from the window manager. The window shown last lies below here,
// with a control at the end of its menu bar; the stand-in goes to the empty end of the
// bar of the window on top, never to the corner over its status line.
TEST(KTrayIcon, BeforeAnyActivationTheStandInFollowsTheWindowManagersStacking)
{
    WholeScreenWindow top("&Σχέδιο");
    WholeScreenWindow below("&Αρχείο");
    below.window.menuBar()->setCornerWidget(new QLabel("Βιβλίο1"), Qt::TopRightCorner);
    below.window.menuBar()->cornerWidget()->show();
    SystemTrayBackend backend(nullptr, [&] { return std::vector<WId>{below.window.winId(), top.window.winId()}; });
    ASSERT_TRUE(backend.add(QIcon(), "tip"));
    QWidget* standIn = backend.fallbackWindow();
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(top.bar().contains(standIn->geometry())) << "in the menu bar of the window on top";
    EXPECT_FALSE(standIn->geometry().intersects(top.firstMenu()));
}

TEST(KTrayIcon, PropertySetRoundTrip)
{
    KTrayIcon tray{std::make_unique<FakeTrayBackend>()};
    PropertyBag defaults;
    tray.WriteProperties(defaults);
    EXPECT_EQ(defaults.size(), 0);
    tray.setLBtnAction(KTrayIcon::ktrShowMenu);
    tray.setDontShowMenuWhenVisible(true);
    PropertyBag bag;
    tray.WriteProperties(bag);
    const auto json = PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(json);
    KTrayIcon loaded{std::make_unique<FakeTrayBackend>()};
    ASSERT_TRUE(loaded.ReadProperties(*json));
    EXPECT_EQ(loaded.LBtnAction(), KTrayIcon::ktrShowMenu);
    EXPECT_EQ(loaded.RBtnAction(), KTrayIcon::ktrShowMenu);
    EXPECT_TRUE(loaded.DontShowMenuWhenVisible());
    PropertyBag bad;
    bad.write("rbtnaction", "menu");
    QString error;
    EXPECT_FALSE(loaded.ReadProperties(bad, &error));
    EXPECT_TRUE(error.contains("RBtnAction"));
}

TEST(TrayIconPage, LoadsAndAppliesTheFirstIcon)
{
    KTrayIcon first{std::make_unique<FakeTrayBackend>()};
    KTrayIcon second{std::make_unique<FakeTrayBackend>()};
    first.setRBtnAction(KTrayIcon::ktrNone);
    auto* page = new TrayIconPage;
    page->setSelectedControls({&first, &second});
    PropertyDialog dialog({page});
    dialog.SelectionChanged();
    auto* combo1 = page->findChild<QComboBox*>("Combo1");
    auto* combo2 = page->findChild<QComboBox*>("Combo2");
    EXPECT_EQ(combo1->currentIndex(), 0);
    EXPECT_EQ(combo2->currentText(), "ktrNone = 1");
    combo1->setCurrentIndex(2);
    page->findChild<QCheckBox*>("Check1")->setChecked(true);
    EXPECT_TRUE(page->Changed());
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(first.LBtnAction(), KTrayIcon::ktrShowMenu);
    EXPECT_TRUE(first.DontShowMenuWhenVisible());
    EXPECT_EQ(second.LBtnAction(), KTrayIcon::ktrActivateForm);  // only the first changes

    first.setLBtnAction(9);  // not in the list: the page shows none and refuses to apply
    dialog.SelectionChanged();
    page->setChanged(true);
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(dialog.errorText().startsWith("Left mouse button"));
    EXPECT_EQ(first.LBtnAction(), 9);
}
