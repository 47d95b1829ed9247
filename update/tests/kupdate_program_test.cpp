/*
 * Tests the update program at three depths: parseCommand alone, runWindowed and runCheck inside
 * this process, and the built executable started through QProcess. The requests start from
 * sampleRequest, and the checks that reach a server have RemoteFile pointed at a
 * LoopbackHttpServer whose answer decides the outcome. In-process calls block until their window
 * closes, so a timer set up beforehand plays the user. For the executable, runProgram turns an
 * event loop until the process ends or time runs out; the signal test drives its process itself,
 * because it must act in the middle of a check.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

#include "update/kupdate_program.h"
#include "update_test_support.h"

using kupdate_program::Mode;
using update_test::LoopbackHttpServer;
using update_test::Request;
using update_test::Response;

namespace {

QStringList program(QStringList arguments)
{
    // parseCommand takes the list with the program's name in front, as
    // QCoreApplication::arguments() gives it.
    arguments.prepend(QStringLiteral("kupdate"));
    return arguments;
}

// A complete request for version 1.3.0. Tests change only the fields they are about; one that lets
// a check run must replace RemoteFile, which names no loopback server.
update_request::UpdateRequest sampleRequest()
{
    update_request::UpdateRequest r;
    r.Major = 1;
    r.Minor = 3;
    r.Revision = 0;
    r.Server = QStringLiteral("https://zarmeti.example.org/");
    r.RemoteFile = QStringLiteral("https://zarmeti.example.org/download/zarm_info.ini");
    r.AppName = QStringLiteral("Ζαρμέτη");
    r.SilentMode = true;
    return r;
}

TEST(KUpdateCommandLine, WhatTheProgramIsAskedToDo)
{
    const QStringList full = update_request::toArguments(sampleRequest());
    QStringList repeated = full;
    repeated << QStringLiteral("--major") << QStringLiteral("2");
    QStringList missing = full.mid(0, full.size() - 2);
    QStringList dashValue = full;
    // A value stands right after its option's name, so indexOf + 1 replaces the value and keeps
    // the name. Were the name not in the list, indexOf would give -1 and the first argument would
    // be overwritten instead.
    dashValue.replace(dashValue.indexOf(QStringLiteral("--server")) + 1, QStringLiteral("-dash-value"));
    QStringList negative = full;
    negative.replace(negative.indexOf(QStringLiteral("--minor")) + 1, QStringLiteral("-1"));
    struct Case {
        const char* what;
        QStringList arguments;
        Mode mode;
    };
    const Case cases[] = {
        {"nothing", {}, Mode::Refuse},
        {"the request", full, Mode::Check},
        {"a value that starts with a dash", dashValue, Mode::Check},
        {"--check alone", {QStringLiteral("--check")}, Mode::Refuse},
        {"an option missing", missing, Mode::Refuse},
        {"an option twice", repeated, Mode::Refuse},
        {"an unknown option", full + QStringList{QStringLiteral("--other")}, Mode::Refuse},
        {"a stray word", full + QStringList{QStringLiteral("word")}, Mode::Refuse},
        {"a negative version", negative, Mode::Refuse},
        {"connection state", {QStringLiteral("--connection-state")}, Mode::ConnectionState},
        {"connection state and more", {QStringLiteral("--connection-state"), QStringLiteral("--check")}, Mode::Refuse},
    };
    for (const Case& c : cases) {
        const auto command = kupdate_program::parseCommand(program(c.arguments));
        EXPECT_EQ(command.mode, c.mode) << c.what;
    }
    // The mode alone would not show a lost or garbled value, so some fields are followed from
    // toArguments through parseCommand, the Greek name among them.
    const auto command = kupdate_program::parseCommand(program(full));
    EXPECT_EQ(command.request.AppName, QStringLiteral("Ζαρμέτη"));
    EXPECT_EQ(command.request.RemoteFile, sampleRequest().RemoteFile);
    EXPECT_TRUE(command.request.SilentMode);
    EXPECT_EQ(command.request.Minor, 3);
}

// Started by hand, or with a version part beyond 16 bits, the program says why, with
// its message box in the program's language, and ends with a non-zero exit code.
TEST(KUpdateProgram, RefusalsSayWhyInTheProgramsLanguage)
{
    update_request::UpdateRequest tooLarge = sampleRequest();
    tooLarge.Major = 40000;
    struct Case {
        const char* what;
        kupdate_program::Command command;
        QString text;
    };
    // The second command is built by hand and does not pass through parseCommand, so the refusal
    // has to come from runWindowed. Its major number, 40000, lies above the limit of 32767 that
    // the message names.
    const Case cases[] = {
        {"started alone", kupdate_program::parseCommand(program({})),
         QStringLiteral("Αυτή η εφαρμογή δεν μπορεί να εκτελεστεί μόνη της!")},
        {"version beyond 16 bits", {Mode::Check, tooLarge},
         QStringLiteral("Η έκδοση 40000.3.0 δεν είναι έγκυρη: κάθε αριθμός της είναι ακέραιος από 0 έως 32767.")},
    };
    for (const Case& c : cases) {
        QString title;
        QString text;
        QString button;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer closer;
        closer.setInterval(20);
        // runWindowed does not return while its message box is open, so the box is read and closed
        // from this timer, which fires in the box's own event loop. The texts are copied before
        // accept(), as the box need not outlive it. If no box is ever seen, the strings stay empty
        // and the expectations below fail.
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                button = box->button(QMessageBox::Ok)->text();
                box->accept();
            }
        });
        closer.start();
        EXPECT_EQ(kupdate_program::runWindowed(*qApp, c.command), kupdate_program::kRefusedExitCode) << c.what;
        EXPECT_EQ(title, QStringLiteral("Application Update")) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(icon, QMessageBox::Critical) << c.what;
        EXPECT_EQ(button, QStringLiteral("Εντάξει")) << c.what;
    }
}

TEST(KUpdateProgram, WaitsUntilTheUserClosesTheWindow)
{
    LoopbackHttpServer web([](const Request&) {
        Response r;
        // Version 2.0.0 is newer than the request's 1.3.0, so there is an update to show.
        r.body = "[Update]\nversion=2.0.0\ninfolink=https://zarmeti.example.org/\n";
        return r;
    });
    update_request::UpdateRequest request = sampleRequest();
    request.SilentMode = false;
    request.RemoteFile = web.url(QStringLiteral("/download/zarm_info.ini")).toString();
    bool closedByUser = false;
    QTimer user;
    user.setInterval(50);
    // Looks every 50 ms until the window and its cancel label are both visible, then clicks the
    // middle of the label. The flag is set before the click, since the click may close the window
    // at once.
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* cancel = w->objectName() == QStringLiteral("frmDownload") && w->isVisible()
                               ? w->findChild<QWidget*>(QStringLiteral("lblCancel"))
                               : nullptr;
            if (cancel && cancel->isVisible()) {
                closedByUser = true;
                QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
            }
        }
    });
    // Should the label never appear, closing the windows lets runCheck return, and closedByUser,
    // still false, fails the test. With the user timer as context, the call is dropped once the
    // test has ended.
    QTimer::singleShot(update_test::kLongWaitMs, &user, [] { QApplication::closeAllWindows(); });  // never hang
    user.start();
    EXPECT_EQ(kupdate_program::runCheck(request), 0);
    EXPECT_TRUE(closedByUser);
}

// Runs the program while this process's event loop keeps serving; its exit code, or
// -1 when it did not end in time.
int runProgram(QProcess& process, const QStringList& arguments, int timeoutMs = update_test::kLongWaitMs)
{
    QEventLoop loop;
    // Connected before the start, so that even a program that ends at once is noticed.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(KUPDATE_PROGRAM), arguments);
    if (!process.waitForStarted(timeoutMs))
        return -1;
    // The process can end while waitForStarted runs. The quit has then come before exec() and is
    // lost, and the loop would turn until the timeout for nothing.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits for the killed process to be gone, so that the caller does not destroy a QProcess
        // that is still running.
        process.waitForFinished(3000);
        return -1;
    }
    // A crash also gives -1, because exitCode() means something only after a normal exit.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(KUpdateProgram, SilentCheckWithNothingNewerEndsOnItsOwn)
{
    LoopbackHttpServer web([](const Request&) {
        Response r;
        // The same version as the request's 1.3.0, so nothing is newer.
        r.body = "[Update]\nversion=1.3.0\ninfolink=https://zarmeti.example.org/\n";
        return r;
    });
    update_request::UpdateRequest request = sampleRequest();
    request.RemoteFile = web.url(QStringLiteral("/download/zarm_info.ini")).toString();
    QProcess process;
    // Only the child gets the offscreen platform, which lets it run without a display; this
    // process's own environment stays as it is.
    process.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }());
    EXPECT_EQ(runProgram(process, update_request::toArguments(request)), 0);
    // One request in all: the program read the update file and fetched nothing more. The size is
    // asserted first because front() needs an element.
    ASSERT_EQ(web.requests().size(), 1);
    EXPECT_EQ(web.requests().front().path, QByteArray("/download/zarm_info.ini"));
}

// Ended by the desktop (logout, shutdown, a closed terminal) during a check, with its
// window hidden or shown, the program ends as closing its window does: the check stops,
// and its private folder goes with the copy it was downloading into.
TEST(KUpdateProgram, EndedByTheDesktopDuringACheckItLeavesNothingBehind)
{
    LoopbackHttpServer web([](const Request&) {
        Response r;
        // The server takes the request and never answers, which keeps the check under way until
        // the signal arrives.
        r.silent = true;
        return r;
    });
    struct Case {
        const char* what;
        int signal;
        bool silentMode;
    };
    const Case cases[] = {{"SIGTERM, silent check", SIGTERM, true}, {"SIGHUP, window shown", SIGHUP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        update_request::UpdateRequest request = sampleRequest();
        request.SilentMode = c.silentMode;
        request.RemoteFile = web.url(QStringLiteral("/download/zarm_info.ini")).toString();
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt takes its temporary folder from TMPDIR, so what the program creates there lands in a
        // folder of this case's own, where leftovers can be seen.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        process.setProcessEnvironment(environment);
        // Both cases share the server and its list of requests grows, so each case waits for one
        // more than it found. The count is taken before the start, or a quick request could be
        // missed.
        const qsizetype asked = web.requests().size();
        process.start(QStringLiteral(KUPDATE_PROGRAM), update_request::toArguments(request));
        ASSERT_TRUE(update_test::waitFor([&] { return web.requests().size() > asked; }));
        const QStringList folders = QDir(temporary.path()).entryList({QStringLiteral("kupdate-*")}, QDir::Dirs);
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(QFile::exists(temporary.filePath(folders[0] + QStringLiteral("/update0.ini"))));

        // processId() is 0 once the process has ended, and kill() with 0 signals the caller's
        // whole process group, this test included.
        ASSERT_EQ(process.state(), QProcess::Running);
        ASSERT_EQ(::kill(pid_t(process.processId()), c.signal), 0);
        ASSERT_TRUE(update_test::waitFor([&] { return process.state() == QProcess::NotRunning; }));
        // A signal left to its default action would end the process as a crash; a normal exit with
        // code 0 shows that the program handled it and shut down in order.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
    }
}

TEST(KUpdateProgram, ConnectionStatePrintsFourValues)
{
    QProcess process;
    EXPECT_EQ(runProgram(process, {QStringLiteral("--connection-state")}), 0);
    // The newline after the last value would otherwise add an empty fifth entry.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The values depend on the machine the test runs on, so only the labels and their order are
    // checked, and for this line that it is one of the two states.
    EXPECT_TRUE(lines[0] == QStringLiteral("IsConnected: True") || lines[0] == QStringLiteral("IsConnected: False"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ConnType: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ConnTypeDevice:")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("ConnName:")));
}

}  // namespace
