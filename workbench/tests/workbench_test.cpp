// The workbench owns the two embedded applications and their one recovery service.

#include "platform/cad/drawing_window.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/workbook_window.h"
#include "workbench/workbench.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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
