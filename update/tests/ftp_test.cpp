/*
 * Runs the FTP side of the connection and remote file classes against a real server process, and
 * checks what they report as well as what ends up in the server's folder. The fixture starts the
 * server, learns its port from its output, and lets one log follow both the connection and the
 * file, so their events arrive in a single sequence. Tests usually log in, clear the log, run an
 * operation and compare the recorded events, since leftovers from an earlier step would spoil the
 * comparison. The last two tests start no server: one works out proxy routes from made-up
 * environments, the other calls FTP operations without an FTP session.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "testing/scoped_environment.h"
#include "update/connection.h"
#include "update/connection_status.h"
#include "update/download_dialog.h"
#include "update/proxy_route.h"
#include "update/remote_file.h"
#include "update_test_support.h"

using update_test::LoopbackHttpServer;

namespace {

const QString kUser = QStringLiteral("surveyor");
const QString kPassword = QStringLiteral("s3cret-Pass");
using Events = QList<QPair<int, QString>>;
// Compared with log.numbers(), which leaves out the texts, where a test cares only for the order
// of the events.
const QList<int> kStartedThenSucceeded = {ConnectionStatus::OperationStarted, ConnectionStatus::OperationSucceeded};

// A pyftpdlib server on 127.0.0.1 serving a temporary folder, started for each test
// and ended with it (its standard input closing ends it).
class FtpServer : public ::testing::Test {
protected:
    // Tries each interpreter until one starts and announces a port. If none does, the test is
    // skipped rather than failed, and TearDown still runs after the skip.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The fixed path comes first and the search through PATH second, so an interpreter that
        // lacks the server module does not end the attempt.
        for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            // The speed goes in on the command line, so a derived fixture has to set
            // bytesPerSecond before SetUp runs, that is, in its constructor.
            server.start(python, {QStringLiteral(KUPDATE_FTP_SERVER_SCRIPT), root.path(), kUser, kPassword,
                                  QString::number(bytesPerSecond)});
            if (server.waitForStarted(update_test::kLongWaitMs) && readPort())
                break;
            // A process that started but gave no port may still be running, and QProcess refuses
            // to start again until it has ended.
            stopServer();
        }
        if (port == 0)
            GTEST_SKIP() << "no FTP server: python3 with pyftpdlib (Debian package python3-pyftpdlib) is needed";
        log.follow(connection);
        log.follow(file);
    }
    void TearDown() override { stopServer(); }

    // Expects a first line such as "PORT 2121": the five characters "PORT " are cut off and 2121
    // is stored. Text that is not a number converts to 0, which counts as failure and which SetUp
    // reads as no server.
    bool readPort()
    {
        // The wait also ends when the process does, so a script that fails at once costs no full
        // timeout. The line read is then empty or an unrelated message, and the prefix check
        // rejects it.
        const bool ready = update_test::waitFor([this] { return server.canReadLine() || server.state() != QProcess::Running; });
        const QByteArray line = ready ? server.readLine().trimmed() : QByteArray();
        if (!line.startsWith("PORT "))
            return false;
        port = line.mid(5).toInt();
        return port > 0;
    }
    // Asks the server to end by closing its input and kills it only if it is still there after
    // three seconds. With no process running it returns at once, so both SetUp and TearDown can
    // call it without checking.
    void stopServer()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.closeWriteChannel();
        if (!server.waitForFinished(3000)) {
            server.kill();
            server.waitForFinished(3000);
        }
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    // The first argument chooses FTP; the HTTP test at the end passes false.
    bool login() { return connection.CreateConnection(true, address(), kUser, kPassword); }
    QString onServer(const QString& path) const { return root.filePath(path); }
    // A failed ASSERT leaves only this helper, not the test that called it. The file is closed,
    // and so fully written, when f goes out of scope, before the server is asked for it.
    void putOnServer(const QString& path, const QByteArray& bytes)
    {
        QFile f(onServer(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text keeps a missing file apart from an empty one, which matters for the upload
    // of zero bytes.
    QByteArray readOnServer(const QString& path) const
    {
        QFile f(onServer(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Declared before the server, so the folder is removed only after the process object is gone.
    QTemporaryDir root;
    QProcess server;
    int bytesPerSecond = 0;  // > 0: the server sends files this slowly
    int port = 0;
    cConnection connection;
    cRemoteFile file;
    update_test::StatusLog log;
};

TEST_F(FtpServer, LoginSucceedsOrFailsWithItsStatuses)
{
    EXPECT_FALSE(connection.CreateConnection(true, address(), kUser, QStringLiteral("wrong")));
    // A refused login reports Disconnected first, even though no connection stood before it.
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::Disconnected, QString()},
                                    {ConnectionStatus::ConnectionFailed, QStringLiteral("Unable to connect to the specified server.")}}));
    EXPECT_FALSE(connection.Connected());

    log.clear();
    ASSERT_TRUE(login());
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::Connected, QString()}}));
    EXPECT_TRUE(connection.Connected());
    EXPECT_TRUE(connection.FTPService());
    EXPECT_EQ(connection.ServerName(), address());
    EXPECT_EQ(connection.Username(), kUser);
    // The password is kept nowhere the object shows.
    EXPECT_FALSE(connection.metaObject()->indexOfProperty("Password") >= 0);
    // The last response is text that a program may show or log, so the password must not turn up
    // in it.
    EXPECT_FALSE(connection.GetLastResponseInfo().contains(kPassword));

    log.clear();
    ASSERT_TRUE(login());  // a second connection closes the first
    EXPECT_EQ(log.numbers(), (QList<int>{ConnectionStatus::Disconnected, ConnectionStatus::Connected}));
}

// The steps share one connection and one folder, so each relies on the state left by those before
// it and they cannot be reordered freely.
TEST_F(FtpServer, FolderOperationsReportStartThenOutcome)
{
    ASSERT_TRUE(login());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("old")));
    // One operation and the exact events it should cause; the label names the step in a failure
    // message.
    struct Step {
        const char* what;
        std::function<void()> run;
        Events events;
    };
    const Events ok = {{ConnectionStatus::OperationStarted, QString()}, {ConnectionStatus::OperationSucceeded, QString()}};
    // Texts are compared character by character, so the spelling and punctuation in the table must
    // match what the operations report.
    const auto failed = [](const char* why) {
        return Events{{ConnectionStatus::OperationStarted, QString()}, {ConnectionStatus::OperationFailed, QLatin1String(why)}};
    };
    // Filled by the "where" step while the loop runs, and checked after it.
    QString current;
    // The second "create" fails because the first succeeded. "enter missing" must leave the
    // current folder as it was, or "inner" would be created in the wrong place. "where" expects an
    // outcome without a start event. The last step runs from the root, where the RMD after the
    // line break would name an existing empty folder, so a command that slipped through would
    // really remove it.
    const Step steps[] = {
        {"create", [&] { connection.CreateDirectory(QStringLiteral("Τοπογραφία")); }, ok},
        {"create again", [&] { connection.CreateDirectory(QStringLiteral("Τοπογραφία")); },
         failed("Error while creating the new directory.")},
        {"enter", [&] { connection.SetNewDirectory(QStringLiteral("Τοπογραφία")); }, ok},
        {"where", [&] { current = connection.GetCurrentDirectory(); }, {{ConnectionStatus::OperationSucceeded, QString()}}},
        {"enter missing", [&] { connection.SetNewDirectory(QStringLiteral("missing")); },
         failed("Error while moving to the new directory")},
        {"create inside", [&] { connection.CreateDirectory(QStringLiteral("inner")); }, ok},
        {"back up", [&] { connection.SetNewDirectory(QStringLiteral("..")); }, ok},
        {"remove missing", [&] { connection.RemoveDirectory(QStringLiteral("missing")); },
         failed("Error while deleteing the directory.")},
        {"remove", [&] { connection.RemoveDirectory(QStringLiteral("old")); }, ok},
        {"command in a name", [&] { connection.CreateDirectory(QStringLiteral("x\r\nRMD Τοπογραφία/inner")); },
         failed("Error while creating the new directory.")},
    };
    for (const Step& step : steps) {
        log.clear();
        step.run();
        EXPECT_EQ(log.statuses, step.events) << step.what;
    }
    EXPECT_EQ(current, QStringLiteral("/Τοπογραφία"));
    // Covers two steps at once: "inner" was created inside the entered folder, and the RMD hidden
    // in a name did not remove it.
    EXPECT_TRUE(QFileInfo(onServer(QStringLiteral("Τοπογραφία/inner"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("old"))));
    // Has to come just before the next check: 257 is the reply to the request for the current
    // folder, and the last response holds it only until another command is sent.
    EXPECT_EQ(connection.GetCurrentDirectory(), QStringLiteral("/"));
    EXPECT_TRUE(connection.GetLastResponseInfo().startsWith(QStringLiteral("257")));
}

TEST_F(FtpServer, ListingOfFullAndEmptyFolders)
{
    putOnServer(QStringLiteral("a.txt"), "12345");
    putOnServer(QStringLiteral("μεγάλο αρχείο.dat"), update_test::patternBytes(70000));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("sub/empty")));
    ASSERT_TRUE(login());
    log.clear();

    // The lists start with a made-up entry each, so a count of three shows that the call replaces
    // old contents instead of appending to them.
    QStringList names{QStringLiteral("stale")};
    QList<quint32> attributes{7};
    QList<qint64> sizes{7};
    connection.EnumFiles(names, attributes, sizes);
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::OperationSucceeded, QString()}}));
    // These sizes are asserted, not just expected, because the lookups below index all three lists
    // with one position. Three entries also mean that the listing does not descend into "sub".
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(attributes.size(), 3);
    ASSERT_EQ(sizes.size(), 3);
    // Finds entries by name, since the order of a listing is not fixed. It gives -1 for an absent
    // name, which the assertions below stop before it is used as an index.
    const auto at = [&](const char* name) { return names.indexOf(QString::fromUtf8(name)); };
    ASSERT_GE(at("a.txt"), 0);
    ASSERT_GE(at("μεγάλο αρχείο.dat"), 0);
    ASSERT_GE(at("sub"), 0);
    EXPECT_EQ(sizes[at("a.txt")], 5);
    EXPECT_EQ(sizes[at("μεγάλο αρχείο.dat")], 70000);
    EXPECT_EQ(attributes[at("a.txt")], cConnection::kFileAttribute);
    EXPECT_EQ(attributes[at("sub")], cConnection::kFolderAttribute);

    connection.SetNewDirectory(QStringLiteral("sub/empty"));
    log.clear();
    // The lists still hold the three entries from the first listing, so they end up empty only if
    // the call clears them for an empty folder too.
    connection.EnumFiles(names, attributes, sizes);
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::OperationSucceeded, QString()}}));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(attributes.isEmpty());
    EXPECT_TRUE(sizes.isEmpty());
}

TEST_F(FtpServer, UploadRenameDeleteAndReceive)
{
    QTemporaryDir local;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("in")));
    ASSERT_TRUE(login());
    connection.SetNewDirectory(QStringLiteral("in"));
    struct Case {
        int size;
        QList<qint64> progress;
    };
    // Progress is the running total after each block of 1024 bytes: 3000 bytes give 1024, 2048 and
    // then 3000 for the last 952. An empty file still gives one report, of 0.
    const Case cases[] = {{0, {0}}, {3000, {1024, 2048, 3000}}};
    // Each round deletes what it uploaded, so "renamed.bin" is free again when the next round
    // renames its file.
    for (const Case& c : cases) {
        const QByteArray bytes = update_test::patternBytes(c.size);
        const QString name = QStringLiteral("file%1.bin").arg(c.size);
        const QString localPath = local.filePath(name);
        QFile f(localPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out the buffered bytes; the upload opens the file again by its path and
        // must find it whole.
        f.close();

        log.clear();
        // The name is relative to the folder entered above, so the file lands in "in" on the
        // server.
        file.setRemoteFile(name);
        EXPECT_TRUE(file.UploadFile(&connection, localPath)) << c.size;
        EXPECT_EQ(log.numbers(), kStartedThenSucceeded) << c.size;
        EXPECT_EQ(log.progress, c.progress) << c.size;
        EXPECT_EQ(readOnServer(QStringLiteral("in/") + name), bytes) << c.size;

        log.clear();
        file.GetFile(&connection);
        EXPECT_EQ(file.FileData(), bytes) << c.size;
        EXPECT_EQ(log.numbers(), kStartedThenSucceeded) << c.size;

        log.clear();
        file.RenameFile(&connection, QStringLiteral("renamed.bin"));
        EXPECT_EQ(log.numbers(), kStartedThenSucceeded) << c.size;
        EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("in/") + name)));
        EXPECT_EQ(readOnServer(QStringLiteral("in/renamed.bin")), bytes) << c.size;

        log.clear();
        // The file now has another name on the server, so the deletion is pointed at that one.
        file.setRemoteFile(QStringLiteral("renamed.bin"));
        file.DeleteFile(&connection);
        EXPECT_EQ(log.numbers(), kStartedThenSucceeded) << c.size;
        EXPECT_FALSE(QFileInfo::exists(onServer(QStringLiteral("in/renamed.bin")))) << c.size;
    }
}

TEST_F(FtpServer, FileOperationFailuresSayWhy)
{
    putOnServer(QStringLiteral("keep.txt"), "kept");
    ASSERT_TRUE(login());
    // An empty log gives a default pair, which matches no expected event, so a silent operation
    // fails the comparison instead of reading past an empty list.
    const auto lastEvent = [this] { return log.statuses.isEmpty() ? Events::value_type() : log.statuses.last(); };

    file.setRemoteFile(QStringLiteral("missing.txt"));
    file.GetFile(&connection);
    EXPECT_EQ(lastEvent(), qMakePair(int(ConnectionStatus::OperationFailed), QStringLiteral("Unable to open the specified URL.")));
    file.DeleteFile(&connection);
    EXPECT_EQ(lastEvent(), qMakePair(int(ConnectionStatus::OperationFailed), QStringLiteral("Error while deleting the file.")));
    file.RenameFile(&connection, QStringLiteral("other.txt"));
    EXPECT_EQ(lastEvent(), qMakePair(int(ConnectionStatus::OperationFailed), QStringLiteral("Error while renaming the file.")));

    log.clear();
    EXPECT_FALSE(file.UploadFile(&connection, QStringLiteral("/nonexistent/local.bin")));
    // The whole log is compared here: a local file that cannot be opened is reported without a
    // start event.
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::OperationFailed, QStringLiteral("Error while opening/closing local file.")}}));

    // A name that carries a second command does not reach the server as one.
    file.setRemoteFile(QStringLiteral("missing.txt\r\nDELE keep.txt"));
    file.DeleteFile(&connection);
    EXPECT_EQ(lastEvent(), qMakePair(int(ConnectionStatus::OperationFailed), QStringLiteral("Error while deleting the file.")));
    // "keep.txt" exists, so a DELE that got through would have removed it, and this would read the
    // marker for a missing file.
    EXPECT_EQ(readOnServer(QStringLiteral("keep.txt")), QByteArray("kept"));
}

// FTP never goes through an HTTP proxy, which would be sent the user name and password
// and would answer for a server that may not exist: with one set for the server, the
// connection is refused and says why; a server that no_proxy names is reached directly.
// Names under ".loopback.test" lead to this machine (held_name_lookups.h).
TEST_F(FtpServer, HttpProxyIsNeverSentTheLogin)
{
    // Keeps the requests it receives, so the check at the end can show that neither attempt below
    // reached it.
    LoopbackHttpServer proxy([](const update_test::Request&) { return update_test::Response{}; });  // "200 OK"
    const QByteArray proxyAddress = proxy.url(QStringLiteral("/")).toEncoded();
    // Hides the fixture's process of the same name. The port is that of the real FTP server, so a
    // direct connection can succeed.
    const QString server = QStringLiteral("ftp.loopback.test:%1").arg(port);
    {
        // Both spellings of no_proxy are overridden as well, since a value inherited from the
        // shell could exempt the host and turn the expected refusal into a connection.
        const testing_support::ScopedEnvironment environment(
            {{"ftp_proxy", proxyAddress}, {"no_proxy", QByteArray()}, {"NO_PROXY", QByteArray()}});
        EXPECT_FALSE(connection.CreateConnection(true, server, kUser, kPassword));
        EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::ConnectionFailed),
                                                 QStringLiteral("Unable to connect to the specified server.")));
        // The user has to learn from the response which setting would let the connection through.
        EXPECT_TRUE(connection.GetLastResponseInfo().contains(QStringLiteral("no_proxy")))
            << connection.GetLastResponseInfo().toStdString();
    }
    {
        // The matching entry is second in the list and follows a space, so the list has to be
        // split and trimmed for ".loopback.test" to cover "ftp.loopback.test".
        const testing_support::ScopedEnvironment environment(
            {{"ftp_proxy", proxyAddress}, {"no_proxy", "example.org, .loopback.test"}, {"NO_PROXY", QByteArray()}});
        log.clear();
        EXPECT_TRUE(connection.CreateConnection(true, server, kUser, kPassword));
        EXPECT_EQ(connection.GetCurrentDirectory(), QStringLiteral("/"));
    }
    EXPECT_TRUE(proxy.requests().isEmpty());
}

// A transfer that ends before the size the server gave for the file is a failure,
// whatever the server says of it: the first half of a file is not the file.
TEST_F(FtpServer, TransferShorterThanTheFileFails)
{
    const QByteArray bytes = update_test::patternBytes(3000);
    putOnServer(QStringLiteral("short-zarm_info.ini"), bytes);
    ASSERT_TRUE(login());
    log.clear();
    file.setRemoteFile(QStringLiteral("short-zarm_info.ini"));
    file.GetFile(&connection);
    // This text differs from the one for a file that cannot be opened, so the failure is tied to
    // the reading and not to the name.
    EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::OperationFailed),
                                             QStringLiteral("Error while reading the remote file.")));
}

// A server that sends a file in small bursts, never slow enough for the silence limit:
// the transfer's time limit ends it, as it ends an HTTP transfer.
class SlowFtpServer : public FtpServer {
protected:
    // The constructor runs before SetUp, which passes the value on to the server. At 64 bytes a
    // second, a file of 4096 bytes takes about 64 seconds.
    SlowFtpServer() { bytesPerSecond = 64; }
};

TEST_F(SlowFtpServer, TimeLimitEndsATransferThatNeverStalls)
{
    const QByteArray bytes = update_test::patternBytes(4096);
    putOnServer(QStringLiteral("zarm_info.ini"), bytes);
    ASSERT_TRUE(login());
    // In 300 milliseconds only a small part of the 4096 bytes can arrive, so the limit is reached
    // long before the file is complete.
    file.setTimeLimit(300);
    log.clear();
    file.setRemoteFile(QStringLiteral("zarm_info.ini"));
    file.GetFile(&connection);
    EXPECT_EQ(log.statuses.last().first, int(ConnectionStatus::OperationFailed));
    EXPECT_NE(file.FileData(), bytes);
    // Unless given another, a transfer has the update check's limit, not more.
    EXPECT_EQ(cRemoteFile().timeLimit(), frmDownload::kInfoFileTimeLimitMs);
}

// A transfer runs in the event loop: meanwhile the program goes on serving its timers
// and the user, and Abort ends the transfer. Its limit is set beyond the time the whole
// file takes, so that only Abort can make it fail.
TEST_F(SlowFtpServer, TransferLeavesTheEventLoopRunningAndCanBeAborted)
{
    putOnServer(QStringLiteral("zarm_info.ini"), update_test::patternBytes(4096));  // a minute at this speed
    ASSERT_TRUE(login());
    // Ten minutes, against the roughly 64 seconds that the file needs.
    file.setTimeLimit(10 * 60 * 1000);
    bool abortedMeanwhile = false;
    QTimer user;
    // The timer can fire only while an event loop runs, and in this test that happens only inside
    // GetFile. If GetFile blocked without one, the abort would never be called.
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        // Waits until the start event is the only one in the log, so the abort falls within the
        // transfer. The flag keeps later ticks from aborting again before the failure is logged.
        if (log.numbers() == QList<int>{ConnectionStatus::OperationStarted} && !abortedMeanwhile) {
            abortedMeanwhile = true;
            file.Abort();
        }
    });
    user.start();
    log.clear();
    file.setRemoteFile(QStringLiteral("zarm_info.ini"));
    file.GetFile(&connection);
    EXPECT_TRUE(abortedMeanwhile);
    // The abort must yield exactly one failure, with no second outcome after it.
    EXPECT_EQ(log.numbers(), (QList<int>{ConnectionStatus::OperationStarted, ConnectionStatus::OperationFailed}));
}

}  // namespace

// The way an FTP connection takes, by the environment's proxy settings.
TEST(FtpProxyRoute, OnlyDirectOrThroughSocks)
{
    using Way = proxy_route::FtpRoute::Way;
    // Environment entries are written as "name=value"; the loop below splits them.
    struct Case {
        const char* what;
        QStringList environment;
        const char* host;
        Way way;
    };
    const Case cases[] = {
        {"no proxy", {}, "ftp.example.org", Way::Direct},
        {"an HTTP proxy", {"ftp_proxy=http://proxy:3128"}, "ftp.example.org", Way::Refused},
        {"a proxy without a scheme is an HTTP one", {"all_proxy=proxy:3128"}, "ftp.example.org", Way::Refused},
        {"a SOCKS proxy", {"ALL_PROXY=socks5h://proxy:1080"}, "ftp.example.org", Way::ThroughSocks},
        {"ftp_proxy before all_proxy", {"ftp_proxy=socks5://p:1", "all_proxy=http://p:2"}, "a.example", Way::ThroughSocks},
        {"ftp_proxy set empty: none", {"ftp_proxy=", "all_proxy=http://p:2"}, "a.example", Way::Direct},
        {"no_proxy names the domain", {"ftp_proxy=http://p", "no_proxy=localhost, .example.org"}, "ftp.example.org", Way::Direct},
        {"no_proxy names another domain", {"ftp_proxy=http://p", "no_proxy=example.org"}, "ftp.notexample.org", Way::Refused},
        {"NO_PROXY, case and a final dot aside", {"ftp_proxy=http://p", "NO_PROXY=FTP.Example.ORG"}, "ftp.example.org.", Way::Direct},
        {"no_proxy of every host", {"ftp_proxy=http://p", "no_proxy=*"}, "ftp.example.org", Way::Direct},
        {"an address in a network no_proxy names", {"ftp_proxy=http://p", "no_proxy=10.0.0.0/8"}, "10.1.2.3", Way::Direct},
        {"an address outside it", {"ftp_proxy=http://p", "no_proxy=10.0.0.0/8"}, "11.1.2.3", Way::Refused},
        {"this machine", {"ftp_proxy=http://p"}, "127.0.0.1", Way::Direct},
    };
    for (const Case& c : cases) {
        // Starts out empty, so the proxy settings of the machine running the tests have no
        // influence.
        QProcessEnvironment environment;
        for (const QString& variable : c.environment)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        EXPECT_EQ(proxy_route::ftpRoute(QLatin1String(c.host), environment).way, c.way) << c.what;
    }
}

// Every FTP operation on an HTTP connection, or on no connection, only says so.
TEST(FtpOnHttp, EveryOperationGivesOnlyNotAnFtpSession)
{
    cConnection connection;
    // False chooses HTTP, and the call succeeds even with no server name given.
    ASSERT_TRUE(connection.CreateConnection(false, QString(), QStringLiteral("anonymous"), QString()));
    cRemoteFile file;
    file.setRemoteFile(QStringLiteral("zarm_info.ini"));
    update_test::StatusLog log;
    log.follow(connection);
    log.follow(file);
    QStringList names;
    QList<quint32> attributes;
    QList<qint64> sizes;
    // The first upload names a local file that exists, so a local error cannot be what stops it.
    // The upload without a connection names just "x", and must still answer with the session error
    // rather than one about the local file.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"SetNewDirectory", [&] { connection.SetNewDirectory(QStringLiteral("x")); }},
        {"CreateDirectory", [&] { connection.CreateDirectory(QStringLiteral("x")); }},
        {"RemoveDirectory", [&] { connection.RemoveDirectory(QStringLiteral("x")); }},
        {"GetCurrentDirectory", [&] { EXPECT_EQ(connection.GetCurrentDirectory(), QString()); }},
        {"EnumFiles", [&] { connection.EnumFiles(names, attributes, sizes); }},
        {"GetFile", [&] { file.GetFile(&connection); }},
        {"UploadFile", [&] { EXPECT_FALSE(file.UploadFile(&connection, QStringLiteral(KUPDATE_FTP_SERVER_SCRIPT))); }},
        {"DeleteFile", [&] { file.DeleteFile(&connection); }},
        {"RenameFile", [&] { file.RenameFile(&connection, QStringLiteral("y")); }},
        {"UploadFile without connection", [&] { EXPECT_FALSE(file.UploadFile(nullptr, QStringLiteral("x"))); }},
    };
    for (const auto& [name, run] : operations) {
        log.clear();
        run();
        // Exactly one event is allowed: the session is checked before an operation announces its
        // start.
        EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::OperationFailed, QStringLiteral("Not an FTP session.")}})) << name;
        EXPECT_TRUE(log.progress.isEmpty()) << name;
    }
}
