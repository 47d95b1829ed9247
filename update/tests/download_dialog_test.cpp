/*
 * Runs whole update checks through KUpdateServer and its window, against a web server on this
 * machine that plays back a prepared response. The fixture's check() starts such a server for one
 * check and returns when the check is over; the tests then read the window's labels, the files
 * left and the links recorded. Tests that close the window midway use a timer, which fires because
 * Check() keeps events running. The last two tests do without the fixture: one lets the check
 * choose its own folder, the other looks at the layout.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "update/connection.h"
#include "update/download_dialog.h"
#include "update/update_server.h"
#include "held_name_lookups.h"
#include "update_test_support.h"

using update_test::LoopbackHttpServer;
using update_test::Request;
using update_test::Response;

namespace {

const QString kSorry = QStringLiteral("Συγνώμη! Απρόσμενο σφάλμα...");

Response infoFile(const QByteArray& text)
{
    Response r;
    r.body = text;
    return r;
}

// The server of one check, as the main program fills it for version 1.2.3, with the
// local copy in a folder of the test's and the links going to a recorder.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copies.isValid());
        server.Major = QStringLiteral("1");
        server.Minor = QStringLiteral("2");
        server.Revision = QStringLiteral("3");
        server.Server = QStringLiteral("https://zarmeti.example.org/");
        server.AppName = QStringLiteral("Ζαρμέτη");
        window().setCopyFolder(copies.path());
        window().setLinkOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // The window may still be open after a check, and its link opener writes to opened, which is
    // destroyed before server is; closing it here comes before both.
    void TearDown() override { window().close(); }

    // Runs a check against a loopback server that answers with `response`; records
    // which local copies existed while the request was served.
    void check(const Response& response, bool silent = false)
    {
        // The response is copied into the handler. The folder is listed there because the local
        // copy exists while the download runs and is gone by the time Check() returns.
        LoopbackHttpServer web([this, response](const Request&) {
            filesDuringDownload = QDir(copies.path()).entryList(QDir::Files);
            return response;
        });
        server.RemoteFile = web.url(QStringLiteral("/download/zarm_info.ini")).toString();
        // The filter counts shows during this check; the count adds up over several checks until a
        // test resets it.
        window().installEventFilter(&showWatch);
        ASSERT_TRUE(server.Check(silent));
        window().removeEventFilter(&showWatch);
    }

    frmDownload& window() { return server.dialog(); }
    QLabel* label(const char* name) { return window().findChild<QLabel*>(QLatin1String(name)); }
    QString text(const char* name) { return label(name)->text(); }
    bool shown(const char* name) { return label(name)->isVisible(); }
    QColor colour(const char* name) { return label(name)->palette().color(QPalette::WindowText); }
    QStringList copiesLeft() const { return QDir(copies.path()).entryList(QDir::Files); }
    void click(const char* name) { QTest::mouseClick(label(name), Qt::LeftButton, {}, label(name)->rect().center()); }

    // Counts the times the window was shown.
    struct ShowWatch : QObject {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ++shows;
            // False lets the event go on to the window, which would otherwise not get its own show
            // event.
            return false;
        }
    } showWatch;

    KUpdateServer server;
    QTemporaryDir copies;
    QStringList filesDuringDownload;
    QList<QUrl> opened;
};

TEST_F(UpdateCheck, NewerVersionOffersItsPage)
{
    // 1.2.4 beats 1.2.3 in the third part. The lines end in CR LF here and in LF in the other
    // tests; both must be read.
    check(infoFile("[Update]\r\nversion=1.2.4\r\ninfolink=https://zarmeti.example.org/download/\r\n"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(text("lblAppName"), QStringLiteral("- Ζαρμέτη -"));
    EXPECT_EQ(text("lblHave"), QStringLiteral("Έχετε την έκδοση 1.2.3"));
    EXPECT_EQ(window().findChild<QLineEdit*>(QStringLiteral("txtSource"))->text(), server.RemoteFile);
    EXPECT_FALSE(shown("lblWait1"));
    EXPECT_FALSE(shown("lblWait2"));
    EXPECT_EQ(text("lblResult"), QStringLiteral("Βρέθηκε νεότερη έκδοση!"));
    EXPECT_EQ(text("lblNew"), QStringLiteral("Η νεότερη διαθέσιμη έκδοση είναι η 1.2.4"));
    EXPECT_TRUE(shown("lblOk"));
    EXPECT_TRUE(shown("lblCancel"));
    EXPECT_EQ(text("lblOk"), QStringLiteral("Πατήστε εδώ για να την κατεβάσετε"));
    EXPECT_TRUE(copiesLeft().isEmpty());

    click("lblOk");
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://zarmeti.example.org/download/"))}));
    EXPECT_TRUE(window().isVisible());  // the window stays open
    click("lblCancel");
    EXPECT_FALSE(window().isVisible());
}

TEST_F(UpdateCheck, SameVersionSaysSoWithoutLink)
{
    check(infoFile("[Update]\nversion=1.2.3.9\ninfolink=https://zarmeti.example.org/\n"));
    EXPECT_EQ(text("lblResult"), QStringLiteral("Δεν βρέθηκε νεότερη έκδοση."));
    EXPECT_EQ(text("lblNew"), QStringLiteral("Η νεότερη διαθέσιμη έκδοση είναι η 1.2.3.9"));
    EXPECT_FALSE(shown("lblOk"));
    EXPECT_TRUE(shown("lblCancel"));
}

TEST_F(UpdateCheck, UnsafeLinksAreNeverOpened)
{
    // Version 2.0 is newer, so the offer shows for all five links; what is tested is that the
    // click opens nothing. The last link has text after its closing quote.
    for (const char* link : {"file:///etc/passwd", "javascript:x", "/usr/bin/xterm", "", "\"https://ok.example/\"x"}) {
        check(infoFile("[Update]\nversion=2.0\ninfolink=" + QByteArray(link) + "\n"));
        ASSERT_TRUE(shown("lblOk")) << link;
        click("lblOk");
        EXPECT_TRUE(opened.isEmpty()) << link;
    }
}

TEST_F(UpdateCheck, FailuresShowInRedAndLeaveNoCopy)
{
    // Two names are taken beforehand, so the check has to pick update2.ini, and its clean-up must
    // leave the two older files alone.
    for (const char* name : {"update0.ini", "update1.ini"}) {
        QFile f(copies.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* what;
        Response response;
        QString detail;
    };
    // The body alone would announce a newer version: the status must decide.
    Response notFound = infoFile("[Update]\nversion=9.0.0\n");
    notFound.status = 404;
    Response serverError;
    serverError.status = 500;
    Response silent;
    silent.silent = true;
    // A page without a version arrives in full and fails on its content; an error status or
    // silence counts as not opened; a body cut off midway counts as a read error. The last body
    // has 65559 bytes, far below cRemoteFile's default maximum of 16 MiB, so the check has to keep
    // a smaller limit of its own.
    const Case cases[] = {
        {"no version", infoFile("<html><body>Welcome to the hotel network</body></html>"),
         QStringLiteral("Η αναζήτηση δεν ολοκληρώθηκε επιτυχώς!")},
        {"404", notFound, QStringLiteral("Unable to open the specified URL.")},
        {"500", serverError, QStringLiteral("Unable to open the specified URL.")},
        {"timeout", silent, QStringLiteral("Unable to open the specified URL.")},
        {"oversized", infoFile("[Update]\nversion=9.0.0\n" + QByteArray(64 * 1024, ';')),
         QStringLiteral("Error while reading the remote file.")},
    };
    for (const Case& c : cases) {
        // Emptied so that a case that does not reach the server cannot pass with the previous
        // case's list.
        filesDuringDownload.clear();
        // Only the silent server waits for the silence limit; the others keep the
        // default, so that a server slowed by a busy machine is not taken for a silent one.
        window().setTransferTimeout(c.response.silent ? update_test::kSilenceLimitMs : cConnection::kDefaultTimeoutMs);
        check(c.response);
        EXPECT_EQ(filesDuringDownload, (QStringList{"update0.ini", "update1.ini", "update2.ini"})) << c.what;
        EXPECT_EQ(copiesLeft(), (QStringList{"update0.ini", "update1.ini"})) << c.what;
        EXPECT_TRUE(window().isVisible()) << c.what;
        EXPECT_EQ(text("lblResult"), kSorry) << c.what;
        EXPECT_EQ(colour("lblResult"), QColor(Qt::red)) << c.what;
        EXPECT_EQ(text("lblNew"), c.detail) << c.what;
        EXPECT_TRUE(shown("lblCancel")) << c.what;
        EXPECT_FALSE(shown("lblOk")) << c.what;
        EXPECT_FALSE(shown("lblWait1")) << c.what;
    }
}

TEST_F(UpdateCheck, SilentCheckShowsOnlyANewerVersion)
{
    Response notFound;
    notFound.status = 404;
    // The same version, an error status and a file without a version must all stay out of sight
    // when silent; the same window then appears once for 1.3.0, which also shows that the counting
    // works.
    for (const Response& r : {infoFile("[Update]\nversion=1.2.3\n"), notFound, infoFile("no version here")}) {
        check(r, true);
        EXPECT_EQ(showWatch.shows, 0);
        EXPECT_FALSE(window().isVisible());
        EXPECT_TRUE(copiesLeft().isEmpty());
    }
    check(infoFile("[Update]\nversion=1.3.0\ninfolink=https://zarmeti.example.org/\n"), true);
    EXPECT_EQ(showWatch.shows, 1);
    EXPECT_EQ(text("lblResult"), QStringLiteral("Βρέθηκε νεότερη έκδοση!"));
    EXPECT_TRUE(shown("lblOk"));
}

TEST_F(UpdateCheck, VersionNumbersMustBe16BitWholeNumbers)
{
    // 70000 is above 65535, the largest 16-bit number; the other two are not numbers. Check() must
    // refuse them before a window opens, so no server is started here.
    for (const char* major : {"70000", "one", ""}) {
        server.Major = QLatin1String(major);
        EXPECT_FALSE(server.Check(false)) << major;
        EXPECT_FALSE(window().isVisible()) << major;
    }
}

// The server answers, with a newer version, once the window is closed: a download that
// went on would read it.
TEST_F(UpdateCheck, ClosingTheWindowStopsTheDownload)
{
    Response late = infoFile("[Update]\nversion=9.9.9\n");
    // The answer is held until the window is gone, so a version found in the dialog afterwards
    // would come from a download that went on.
    late.answerWhen = [this] { return !window().isVisible(); };
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, &closer, [this] {
        if (window().isVisible())
            window().close();
    });
    closer.start();
    check(late);
    EXPECT_TRUE(window().version().isEmpty());
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(copiesLeft().isEmpty());
}

// Closed while the server's name is still being looked up, the check ends at once: it
// waits neither for the lookup nor for a limit.
TEST_F(UpdateCheck, ClosingTheWindowDuringANameLookupEndsTheCheck)
{
    const update_test::HeldNameLookups held;
    QTimer closer;
    closer.setInterval(20);
    // Waits for a lookup to be pending, so that the window closes in the middle of it and not
    // before.
    QObject::connect(&closer, &QTimer::timeout, &closer, [this, &held] {
        if (window().isVisible() && held.waiting() > 0)
            window().close();
    });
    closer.start();
    // A lookup needs a name, not a loopback address, hence Check() is called directly: the
    // fixture's check() would put its own server's address here.
    server.RemoteFile = QStringLiteral("http://zarmeti.loopback.test:9/download/zarm_info.ini");
    ASSERT_TRUE(server.Check(false));
    // The lookup is still pending after Check() has returned: the check ended without its result.
    EXPECT_EQ(held.waiting(), 1);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(copiesLeft().isEmpty());
}

// A server that sends a byte now and then is never silent, but the check still ends.
TEST_F(UpdateCheck, SlowDripEndsAtTheTimeLimit)
{
    // The 623 bytes come at one per 10 ms, over six seconds in all: the pauses stay far below the
    // 5000 ms of silence allowed, while the whole runs past 300 ms, so it is the time limit that
    // must end the check.
    window().setTransferTimeout(5000);
    window().setTransferTimeLimit(300);
    Response drip = infoFile("[Update]\nversion=1.2.4\n" + QByteArray(600, ';'));
    drip.dripBytes = 1;
    drip.dripPauseMs = 10;
    check(drip);
    EXPECT_EQ(text("lblResult"), kSorry);
    EXPECT_EQ(text("lblNew"), QStringLiteral("Error while reading the remote file."));
    EXPECT_TRUE(copiesLeft().isEmpty());
}

// A version is digits and dots: a file whose version says anything else (markup, a line
// of its own, text reversed by a direction override) is a bad update file, shown as such,
// and in silent mode not shown at all, however new it claims to be.
TEST_F(UpdateCheck, VersionOfAnythingButDigitsAndDotsIsABadFile)
{
    // The escaped bytes are the UTF-8 forms of the characters named beside them. The literal is
    // split after \xAE because a hex escape takes in all hex digits that follow, and the 9 would
    // be one.
    const QByteArray versions[] = {
        "9<font size=7 color=red>Ο υπολογιστής σας έχει ιό!</font>",
        "9.9.9\xE2\x80\xA8VIRUS FOUND! Call +30 210 0000000",  // U+2028
        "9.9.9\xE2\x80\xA9x",                                   // U+2029
        "9.9.9\xC2\x85x",                                        // U+0085
        "1.0.0 \xE2\x80\xAE" "9.9.9",                              // U+202E
        "2.0.0-beta",
    };
    for (const QByteArray& version : versions) {
        SCOPED_TRACE(version.constData());
        const QByteArray file = "[Update]\nversion=" + version + "\ninfolink=https://zarmeti.example.org/\n";
        check(infoFile(file));
        EXPECT_EQ(text("lblResult"), kSorry);
        EXPECT_EQ(colour("lblResult"), QColor(Qt::red));
        EXPECT_EQ(text("lblNew"), QStringLiteral("Η αναζήτηση δεν ολοκληρώθηκε επιτυχώς!"));
        EXPECT_FALSE(shown("lblOk"));
        EXPECT_TRUE(copiesLeft().isEmpty());
        // Closed so that the silent check starts from a hidden window; the count is reset because
        // the check above has shown it.
        window().close();

        showWatch.shows = 0;
        check(infoFile(file), true);
        EXPECT_EQ(showWatch.shows, 0);
        EXPECT_FALSE(window().isVisible());
    }
}

// A long version shows as written, on one line inside the window, cut short with "…";
// the caller's name and address show on one line, in the order written.
TEST_F(UpdateCheck, TextsShowOnOneLineInsideTheWindow)
{
    // The name holds a line separator (U+2028) and a right-to-left override (U+202E); a single
    // space is what remains of the two.
    server.AppName = QStringLiteral("Ζαρμέτη\u2028\u202EΙΟΣ");
    // The third part has 300 digits, far more than a 64-bit number holds, and must still count as
    // higher than 3.
    const QByteArray version = "1.2." + QByteArray(300, '7');
    check(infoFile("[Update]\nversion=" + version + "\n"));
    const QString shownVersion = text("lblNew");
    const QString whole = QStringLiteral("Η νεότερη διαθέσιμη έκδοση είναι η ") + QString::fromUtf8(version);
    // The last character is the "…" put in by the cut; what comes before it must be the start of
    // the whole text, character for character.
    EXPECT_EQ(shownVersion.chopped(1), whole.left(shownVersion.size() - 1));
    EXPECT_TRUE(shownVersion.endsWith(QChar(0x2026))) << shownVersion.toStdString();
    EXPECT_TRUE(window().rect().contains(label("lblNew")->geometry()));
    EXPECT_LE(label("lblNew")->height(), label("lblHave")->height());  // one line, plain size
    EXPECT_EQ(text("lblAppName"), QStringLiteral("- Ζαρμέτη ΙΟΣ -"));
    EXPECT_EQ(text("lblResult"), QStringLiteral("Βρέθηκε νεότερη έκδοση!"));
}

TEST(UpdateCheckDefaults, OwnPrivateFolderIsGoneAfterTheCheck)
{
    // Folders that were there before, from other runs for instance, are set aside, so the handler
    // finds the one this check made.
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("kupdate-*")}, QDir::Dirs);
    QString copyFolder;
    LoopbackHttpServer web([&copyFolder, &before](const Request&) {
        const QStringList now = QDir(QDir::tempPath()).entryList({QStringLiteral("kupdate-*")}, QDir::Dirs);
        for (const QString& f : now) {
            if (!before.contains(f))
                copyFolder = QDir::temp().filePath(f);
        }
        return infoFile("[Update]\nversion=1.0.0\n");
    });
    KUpdateServer server;
    server.Major = QStringLiteral("1");
    server.Minor = QStringLiteral("3");
    server.Revision = QStringLiteral("0");
    server.RemoteFile = web.url(QStringLiteral("/zarm_info.ini")).toString();
    ASSERT_TRUE(server.Check(true));
    // Without this, a folder that was not found would let the next line pass, since an empty path
    // does not exist either.
    ASSERT_FALSE(copyFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copyFolder));
}

TEST(UpdateWindow, LayoutFollowsTheDesign)
{
    frmDownload window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmDownload"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Αναβάθμιση από το Internet"));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const auto find = [&](const char* name) { return window.findChild<QWidget*>(QLatin1String(name)); };
    for (const char* name : {"Label2", "Label3", "lblAppName", "Image1", "lblHave", "lblWait1", "lblWait2", "txtSource",
                             "lblResult", "lblNew", "lblOk", "lblCancel"})
        ASSERT_TRUE(find(name)) << name;
    EXPECT_EQ(find("Label2")->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(find("Label3")->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(find("lblOk")->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xC0));
    EXPECT_EQ(find("lblOk")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(find("lblOk")->font().underline());
    // The window is not shown in this test, so isVisible() would be false for all labels;
    // isHidden() tells those hidden on their own.
    for (const char* hidden : {"lblResult", "lblNew", "lblOk", "lblCancel"})
        EXPECT_TRUE(find(hidden)->isHidden()) << hidden;
    // Each text lies below the one before it, as designed.
    EXPECT_LT(find("lblHave")->y(), find("lblWait1")->y());
    EXPECT_LT(find("lblWait2")->y(), find("txtSource")->y());
    EXPECT_LT(find("lblNew")->y(), find("lblOk")->y());
    EXPECT_LT(find("lblOk")->y(), find("lblCancel")->y());
    EXPECT_TRUE(window.rect().contains(find("lblCancel")->geometry()));
    for (const char* link : {"lblOk", "lblCancel"}) {
        EXPECT_GE(find(link)->width(), find(link)->sizeHint().width()) << link;  // the whole text shows
        EXPECT_EQ(find(link)->geometry().right(), find("lblOk")->geometry().right()) << link;
    }
}

}  // namespace
