/*
 * Tests the about box and the update search through what they leave behind: opened addresses,
 * played sounds, started programs, reports and the stored search date. The recorders come from
 * ShellFixture, and the box gets a callback that only counts, so no box test starts a real search.
 * The search tests replace or keep the fixture's program starter to choose between success,
 * failure and a real process.
 */
#include "core/messages.h"
#include "shell/about_window.h"
#include "shell/program_info.h"
#include "shell/update_search.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"
#include "testing/watched_process.h"

#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using messages::ScopedAssistant;

class AboutUpdateTest : public ShellFixture {
protected:
    QString lastSearchDate() const
    {
        // A date that was never written reads as an empty text, which cannot equal today's ISO
        // date.
        return store->GetSetting(QStringLiteral("Settings"), QStringLiteral("LastUpdateSearchOn"), QString());
    }

    // Raised by the callback given to each about box, so it tells whether the box asked for a
    // search.
    int updateSearches = 0;
};

TEST_F(AboutUpdateTest, AboutBoxShowsTheVersionAndClosesOnEnterEscAndItsButton)
{
    struct Case {
        const char* how;
        std::function<void(frmAbout&)> close;
    };
    // Key_Return is the main key and Key_Enter the keypad's. The third case sends its key to the
    // text field, which must not keep it from closing the box.
    const Case cases[] = {
        {"Enter", [](frmAbout& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Esc", [](frmAbout& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter in the terms", [](frmAbout& box) {
             QTest::keyClick(box.findChild<QPlainTextEdit*>(QStringLiteral("Text1")), Qt::Key_Enter);
         }},
        {"Εντάξει", [](frmAbout& box) { box.Command1()->click(); }},
    };
    for (const auto& c : cases) {
        // Each way of closing needs a fresh box, since the one before has already been closed.
        frmAbout box([this] { ++updateSearches; }, desktop);
        EXPECT_EQ(box.objectName(), "frmAbout");
        EXPECT_EQ(box.lblVersion()->text(), "Beta 1.3.0");
        EXPECT_EQ(box.Command1()->text(), "Εντάξει");
        box.show();
        c.close(box);
        EXPECT_FALSE(box.isVisible()) << c.how;
    }
}

TEST_F(AboutUpdateTest, ALinkOpensItsTooltipAndTheBoxStaysOpen)
{
    const QString mail = QStringLiteral("mailto:") + program_info::contactMail();
    const std::pair<const char*, QString> links[] = {
        {"Label2", mail},
        {"Label4", program_info::institutionPage()},
        {"Label5", program_info::departmentPage()},
        {"lblURL", program_info::webPage()},
        {"lblEmail", mail},
    };
    frmAbout box([this] { ++updateSearches; }, desktop);
    box.show();
    for (const auto& [name, target] : links) {
        // Emptied for each link, so the comparison below also proves that one click opens exactly
        // one address.
        opened.clear();
        AboutLink* link = box.link(QString::fromUtf8(name));
        ASSERT_NE(link, nullptr) << name;
        EXPECT_EQ(link->toolTip(), target) << name;
        EXPECT_TRUE(link->font().underline()) << name;
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xC0)) << name;
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
        QTest::mouseClick(link, Qt::LeftButton);
        // The target goes through QUrl as well, so both sides have the same spelling.
        EXPECT_EQ(opened, std::vector<QString>{QUrl(target).toString()}) << name;
        EXPECT_TRUE(box.isVisible()) << name;
    }
    EXPECT_EQ(box.link("lblURL")->text(), program_info::webPage());
    EXPECT_EQ(box.link("lblEmail")->text(), program_info::contactMail());
    EXPECT_TRUE(program_info::updateFile().endsWith("download/zarm_info.ini"));
    EXPECT_EQ(updateSearches, 0);
}

TEST_F(AboutUpdateTest, OpeningSoundPlaysOncePerOpening)
{
    frmAbout box([this] { ++updateSearches; }, desktop);
    box.show();
    // Waits for the sound, which need not have been played by the time show() returns.
    QTRY_COMPARE(sounds.size(), std::size_t{1});
    EXPECT_EQ(sounds[0], sound(8));
    box.activateWindow();
    // The activation is sent by hand, so the box gets one even where the platform delivers none.
    // It must not count as another opening.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&box, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(sounds.size(), 1u);
    // Hiding and showing the same box does count as a new opening, so a second sound is due.
    box.hide();
    box.show();
    QTRY_COMPARE(sounds.size(), std::size_t{2});
}

TEST_F(AboutUpdateTest, TheUpdateLinkClosesTheBoxAndStartsTheSearch)
{
    frmAbout box([this] { ++updateSearches; }, desktop);
    box.show();
    // Unlike the other links, this one closes the box and raises the counter, and it opens no
    // address.
    QTest::mouseClick(box.link("lblUpdate"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(updateSearches, 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AboutUpdateTest, SearchStartsKupdateWithTheRequestAsArguments)
{
    // Returning true reports a successful start without running anything; the recorded call is
    // checked below.
    desktop.setProgramStarter([this](const QString& program, const QStringList& arguments) {
        started.push_back(program);
        startedArguments.push_back(arguments);
        return true;
    });
    ScopedAssistant noReport(workbench.messages());
    update_search::Search_For_Update(false, desktop, *store, workbench.messages());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], QDir(folder.path()).filePath("kupdate"));
    // The arguments are read back into a request, so the test holds the meaning of the command
    // line, not its wording. The ASSERT that follows guards the dereferences after it.
    const auto request = update_request::fromArguments(startedArguments[0]);
    ASSERT_TRUE(request.has_value());
    // 1, 3 and 0 are the same version that the about box shows as "Beta 1.3.0".
    EXPECT_EQ(request->Major, 1);
    EXPECT_EQ(request->Minor, 3);
    EXPECT_EQ(request->Revision, 0);
    EXPECT_EQ(request->AppName, "Ζαρμέτη");
    EXPECT_FALSE(request->FTP);
    EXPECT_FALSE(request->SilentMode);
    EXPECT_EQ(request->Server, program_info::webPage());
    EXPECT_EQ(request->RemoteFile, program_info::updateFile());
    EXPECT_TRUE(noReport.requests().empty());
    EXPECT_EQ(lastSearchDate(), QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(AboutUpdateTest, AMissingUpdateProgramGivesOneReportAndTheDateIsWritten)
{
    ScopedAssistant report(workbench.messages());  // the fixture's starter fails, as for a missing program
    update_search::Search_For_Update(false, desktop, *store, workbench.messages());
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(report.requests().size(), 1u);
    const auto& shown = report.requests()[0];
    EXPECT_EQ(shown.AssistantType, 7);
    EXPECT_NE(shown.strLabels.find("'Η αυτόματη αναζήτηση δεν είναι διαθέσιμη'"), std::string::npos);
    // Each label is followed directly by the line end: this report names no procedure and no
    // module.
    EXPECT_NE(shown.strLabels.find("Procedure : \r\nModule : \r\n"), std::string::npos);
    // The date is stored although the start failed, just as after a successful one.
    EXPECT_EQ(lastSearchDate(), QDate::currentDate().toString(Qt::ISODate));
}

// The update program started for real (a stand-in that notes its id and its parent's
// and ends at once) is a child of the program, which reaps it when it ends: nothing of
// it stays behind, not even a zombie, while the program goes on.
TEST_F(AboutUpdateTest, TheUpdateProgramIsReapedWhenItEnds)
{
    // An upper limit of two minutes for a loaded machine; the waits return as soon as their
    // condition holds.
    constexpr int PatienceMs = 120000;
    QFile standIn(folder.filePath("kupdate"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    // The ids go to a temporary name first and are then renamed, so "ids" appears only when
    // complete. The wait below looks only for the file's existence and could otherwise read half a
    // line.
    standIn.write("#!/bin/sh\necho $$ $PPID > \"$(dirname \"$0\")/ids.tmp\"\n"
                   "mv \"$(dirname \"$0\")/ids.tmp\" \"$(dirname \"$0\")/ids\"\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An empty starter takes the place of the fixture's recording one, so a process is really
    // started.
    desktop.setProgramStarter({});
    ScopedAssistant noReport(workbench.messages());

    update_search::Search_For_Update(true, desktop, *store, workbench.messages());
    EXPECT_TRUE(noReport.requests().empty());
    QFile ids(folder.filePath("ids"));
    ASSERT_TRUE(QTest::qWaitFor([&ids] { return ids.exists(); }, PatienceMs));
    ASSERT_TRUE(ids.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = ids.readAll().trimmed().split(' ');
    ASSERT_EQ(written.size(), 2);
    // The parent must be this very process, since only a parent can reap its child. A detached
    // start would show another id here.
    EXPECT_EQ(written[1], QByteArray::number(QCoreApplication::applicationPid()));
    const testing_support::WatchedProcess update(written[0]);
    // The wait keeps the event loop running, so the end of the child can be handled meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&update] { return update.isGone(); }, PatienceMs));
}

}  // namespace
