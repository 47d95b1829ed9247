// The workbench owns the two embedded applications and their one recovery service,
// and is what the windows see as their services.

#include "platform/cad/drawing_window.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/workbook_window.h"
#include "testing/scripted_messages.h"
#include "testing/test_scope.h"
#include "workbench/workbench.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The top-level windows of the two applications.
int embeddedWindows()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<workbook_app::WorkbookWindow*>(w) || qobject_cast<cad::DrawingWindow*>(w))
            ++count;
    return count;
}

}  // namespace

// Every test makes a workbench: it makes no window until one is needed, and the
// windows made go with it.
TEST(WorkbenchApplications, WindowsAreMadeWhenNeededAndGoWithTheWorkbench)
{
    const qsizetype before = QApplication::topLevelWidgets().size();
    auto workbench = std::make_unique<Workbench>();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);

    workbook_app::Open_Empty_Workbook(workbench->workbook());
    cad::Start_Drawing_Application(workbench->drawing());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before) << "the documents open without windows";

    workbench->workbook().showWindowMaximized();
    cad::Show_Drawing_Window(workbench->drawing());
    EXPECT_EQ(embeddedWindows(), 2);
    workbench.reset();
    EXPECT_EQ(embeddedWindows(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// Unsaved work of both documents is copied into the one folder of the workbench's
// service, under one session, and the copies outlive the workbench for the next start.
TEST(WorkbenchApplications, BothDocumentsKeepTheirCopiesInTheOneServiceForTheNextStart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        Workbench workbench;
        workbench.recovery().setFolder(folder.path());
        EXPECT_EQ(workbench.workbook().recovery().folder(), folder.path());
        EXPECT_EQ(workbench.drawing().recoveryFolder(), folder.path().toStdString());

        workbook_app::Open_Empty_Workbook(workbench.workbook());
        workbench.workbook().workbook()->activeSheet().setValue(1, 1, QStringLiteral("Σ1"));
        ASSERT_TRUE(workbench.workbook().recovery().update());
        workbench.drawing().newDrawing().modelSpace().addPoint({1, 2, 0});
        workbench.drawing().activeDocument()->setModified(true);
        ASSERT_TRUE(workbench.drawing().writeRecoveryCopy(true));

        const QString bookCopy = workbench.recovery().ownCopy(workbook_app::kRecoveryApplication);
        const QString drawingCopy = workbench.recovery().ownCopy(cad::kRecoveryApplication);
        ASSERT_FALSE(bookCopy.isEmpty());
        ASSERT_FALSE(drawingCopy.isEmpty());
        EXPECT_EQ(bookCopy.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0),
                  drawingCopy.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0))
            << "one session";
    }
    recovery::Service nextStart(folder.path());
    EXPECT_EQ(nextStart.claimLeftCopies().size(), 2u);
    nextStart.release();
}

// A window sees the workbench only through WindowServices: the settings the shell
// loaded, its hooks and menus once installed, and harmless nothing before that.
TEST(WorkbenchServices, WindowsReachTheShellsSettingsHooksAndMenus)
{
    Workbench workbench;
    WindowServices& services = workbench;
    messages::ScopedAssistant box(workbench.messages());

    services.showHelp(QStringLiteral("Manual\\Manual_AThem.htm"));
    EXPECT_EQ(services.openWindow(QStringLiteral("frmΑΘεμ")), nullptr);
    services.offerResult(PopUpPointData{1, 2, 3}, {});
    EXPECT_TRUE(box.requests().empty()) << "nothing installed yet: nothing shown, nothing reported";

    workbench.programSettings().AddPrecision = 3;
    workbench.programSettings().CriticalAngle = 12;
    EXPECT_EQ(services.settings().CriticalAngle, 12);
    const CoreContext context = services.coreContext();
    EXPECT_EQ(context.AddPrecision, 3);
    EXPECT_EQ(context.points, &workbench.points());
    EXPECT_EQ(&context.sink, &workbench.messages());

    std::vector<QString> asked;
    QWidget opened;
    workbench.frameHooks().showHelp = [&](const QString& page) { asked.push_back("help " + page); };
    workbench.frameHooks().openWindow = [&](const QString& name) {
        asked.push_back("open " + name);
        return &opened;
    };
    std::vector<mnΠεριβάλλον::ResultMenu> menus;
    workbench.resultMenus() = [&](mnΠεριβάλλον::ResultMenu menu, const PopUpValue&, const QPoint&) {
        menus.push_back(menu);
    };
    services.showHelp(QStringLiteral("Manual\\Manual_AThem.htm"));
    EXPECT_EQ(services.openWindow(QStringLiteral("frmΑΘεμ")), &opened);
    services.offerResult(PopUpLineData{1, 2, 0, 3}, {});
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("help Manual\\Manual_AThem.htm"),
                                           QStringLiteral("open frmΑΘεμ")}));
    EXPECT_EQ(menus, std::vector<mnΠεριβάλλον::ResultMenu>{mnΠεριβάλλον::ResultMenu::Line});
    EXPECT_EQ(&services.reportSheet(), &workbench.documents().excel);
    EXPECT_EQ(&services.drawingOutput(), &workbench.documents().acad);
}

// The critical and information boxes that the windows and dialogs show through the
// workbench's sink are the platform's own, with their icons, titles and texts.
TEST(WorkbenchServices, CriticalBoxesOfTheSinkAreThePlatformsBoxes)
{
    Workbench workbench;
    std::vector<QString> shown;
    const auto closeTheBoxOnceUp = [&shown] {
        QTimer::singleShot(0, zarmeti_test::scope(), [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back(box->windowTitle() + "|" + box->text() + "|" + QString::number(box->icon()));
                box->accept();
            }
        });
    };
    closeTheBoxOnceUp();
    workbench.messages().Show_Critical("ΣΦΑΛΜΑ - Εισαγωγή σημείων", "Τα σημεία είναι συνευθειακά");
    closeTheBoxOnceUp();
    workbench.messages().Show_Information("Οπισθοτομία", "Λάθος προσεγγιστικές τιμές");
    EXPECT_EQ(shown, (std::vector<QString>{
                         "ΣΦΑΛΜΑ - Εισαγωγή σημείων|Τα σημεία είναι συνευθειακά|" + QString::number(QMessageBox::Critical),
                         "Οπισθοτομία|Λάθος προσεγγιστικές τιμές|" + QString::number(QMessageBox::Information)}));
}
