#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "update/connection.h"
#include "update/connection_status.h"
#include "update/http_exchange.h"
#include "update/remote_file.h"
#include "held_name_lookups.h"
#include "loopback_certificate.h"
#include "update_test_support.h"

using update_test::LoopbackHttpServer;
using update_test::Request;
using update_test::Response;

namespace {

const QList<int> kStartedThenSucceeded = {ConnectionStatus::OperationStarted, ConnectionStatus::OperationSucceeded};

// One HTTP connection and one remote file on it, with their signals recorded.
class HttpDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(connection.CreateConnection(false, QString(), QStringLiteral("anonymous"), QString()));
        log.follow(file);
    }

    // Serves `response` for every request and downloads it into memory.
    void download(const Response& response)
    {
        LoopbackHttpServer server([response](const Request&) { return response; });
        file.setRemoteFile(server.url(QStringLiteral("/download/zarm_info.ini")).toString());
        file.DownloadFile(&connection);
    }

    QString lastInfo() const { return log.statuses.isEmpty() ? QString() : log.statuses.last().second; }

    cConnection connection;
    cRemoteFile file;
    update_test::StatusLog log;
};

TEST_F(HttpDownload, ProgressFollowsEachBlockOf1024Bytes)
{
    struct Case {
        int size;
        QList<qint64> progress;
    };
    const Case cases[] = {
        {700, {700}},
        {2048, {1024, 2048, 2048}},  // two full blocks, then the empty read that ends it
        {0, {0}},
        {3000, {1024, 2048, 3000}},
    };
    for (const Case& c : cases) {
        log.clear();
        Response r;
        r.body = update_test::patternBytes(c.size);
        download(r);
        EXPECT_EQ(log.progress, c.progress) << c.size;
        EXPECT_EQ(log.numbers(), kStartedThenSucceeded) << c.size;
        EXPECT_EQ(file.FileData(), r.body) << c.size;
    }
}

TEST_F(HttpDownload, SlowServerDeliversTheWholeBody)
{
    Response r;
    r.body = update_test::patternBytes(5000);
    r.dripBytes = 300;
    r.dripPauseMs = 15;
    download(r);
    EXPECT_EQ(file.FileData(), r.body);
    EXPECT_EQ(log.progress, (QList<qint64>{1024, 2048, 3072, 4096, 5000}));
    EXPECT_EQ(log.numbers(), kStartedThenSucceeded);

    log.clear();
    r.contentLength = false;  // the end of the connection ends the body
    download(r);
    EXPECT_EQ(file.FileData(), r.body);
    EXPECT_EQ(log.numbers(), kStartedThenSucceeded);
}

TEST_F(HttpDownload, FailuresAreReportedNeverSucceeded)
{
    file.setMaximumSize(64 * 1024);
    struct Case {
        const char* what;
        Response response;
        QString info;
    };
    Response notFound;
    notFound.status = 404;
    notFound.body = "[Update]\nversion=9.9.9\n";  // an error page that happens to look right
    Response serverError;
    serverError.status = 500;
    Response silent;
    silent.silent = true;
    Response brokenOff;
    brokenOff.body = update_test::patternBytes(3000);
    brokenOff.stallAfter = 1500;
    Response oversized;
    oversized.body = update_test::patternBytes(64 * 1024 + 1);
    Response endless;
    endless.endless = true;
    Response redirectLoop;
    redirectLoop.status = 302;
    redirectLoop.headers = {{"Location", "/download/zarm_info.ini"}};
    const Case cases[] = {
        {"404", notFound, QStringLiteral("Unable to open the specified URL.")},
        {"500", serverError, QStringLiteral("Unable to open the specified URL.")},
        {"silent server", silent, QStringLiteral("Unable to open the specified URL.")},
        {"silent after half the body", brokenOff, QStringLiteral("Error while reading the remote file.")},
        {"announced too large", oversized, QStringLiteral("Error while reading the remote file.")},
        {"endless body", endless, QStringLiteral("Error while reading the remote file.")},
        {"endless redirects", redirectLoop, QStringLiteral("Unable to open the specified URL.")},
    };
    for (const Case& c : cases) {
        log.clear();
        // Only the servers that fall silent wait for the silence limit; the others keep
        // the default, so that a server slowed by a busy machine is not taken for a
        // silent one.
        const bool fallsSilent = c.response.silent || c.response.stallAfter >= 0;
        connection.setTimeout(fallsSilent ? update_test::kSilenceLimitMs : cConnection::kDefaultTimeoutMs);
        download(c.response);
        EXPECT_EQ(log.numbers(), (QList<int>{ConnectionStatus::OperationStarted, ConnectionStatus::OperationFailed}))
            << c.what;
        EXPECT_EQ(lastInfo(), c.info) << c.what;
    }
}

TEST_F(HttpDownload, OnlyWebAddressesAreFetched)
{
    for (const char* address : {"file:///etc/passwd", "data:text/plain,[Update]", "ftp://127.0.0.1/x", "no address"}) {
        log.clear();
        file.setRemoteFile(QLatin1String(address));
        file.DownloadFile(&connection);
        EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::OperationFailed),
                                                 QStringLiteral("Unable to open the specified URL.")))
            << address;
        EXPECT_TRUE(file.FileData().isEmpty()) << address;
    }
}

TEST_F(HttpDownload, RequestAsksTheServerAndNamesTheProgram)
{
    QByteArray head;
    LoopbackHttpServer server([&head](const Request& request) {
        head = request.head;
        Response r;
        r.body = "x";
        return r;
    });
    file.setRemoteFile(server.url(QStringLiteral("/info.ini")).toString());
    file.DownloadFile(&connection);
    EXPECT_TRUE(head.contains("User-Agent: KUpdate/1.0")) << head.constData();
}

TEST_F(HttpDownload, RedirectsAreFollowedButNeverFromHttpsDownToHttp)
{
    file.setCertificateAuthorities(kLoopbackCertificate);
    LoopbackHttpServer plain([](const Request&) {
        Response r;
        r.body = "[Update]\nversion=6.6.6\n";
        return r;
    });
    const QByteArray plainAddress = plain.url(QStringLiteral("/zarm_info.ini")).toEncoded();
    LoopbackHttpServer secure(
        [plainAddress](const Request& request) {
            Response r;
            if (request.path == "/down") {
                r.status = 301;
                r.headers = {{"Location", plainAddress}};
            } else if (request.path == "/same") {
                r.status = 302;
                r.headers = {{"Location", "/final"}};
            } else {
                r.body = "[Update]\nversion=2.0.0\n";
            }
            return r;
        },
        true);

    file.setRemoteFile(secure.url(QStringLiteral("/same")).toString());
    file.DownloadFile(&connection);
    EXPECT_EQ(log.numbers(), kStartedThenSucceeded);
    EXPECT_EQ(file.FileData(), QByteArray("[Update]\nversion=2.0.0\n"));

    log.clear();
    file.setRemoteFile(secure.url(QStringLiteral("/down")).toString());
    file.DownloadFile(&connection);
    EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::OperationFailed),
                                             QStringLiteral("Unable to open the specified URL.")));
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_FALSE(file.FileData().contains("6.6.6"));
}

// A chain of redirects "/hop/n" → "/hop/n-1" → … → "/hop/0", which holds the file;
// every second hop names the whole address, the others only the path.
TEST_F(HttpDownload, UpToFiveRedirectsAreFollowed)
{
    const QByteArray info = "[Update]\nversion=2.0.0\n";
    std::unique_ptr<LoopbackHttpServer> server;
    server = std::make_unique<LoopbackHttpServer>([&](const Request& request) {
        Response r;
        const int left = request.path.mid(int(strlen("/hop/"))).toInt();
        if (left == 0) {
            r.body = info;
            return r;
        }
        const QString next = QStringLiteral("/hop/%1").arg(left - 1);
        r.status = left % 2 ? 302 : 301;
        r.headers = {{"Location", left % 2 ? next.toUtf8() : server->url(next).toEncoded()}};
        return r;
    });
    for (const int redirects : {1, 2, 5, 6}) {
        SCOPED_TRACE(redirects);
        const bool followed = redirects <= http_exchange::kMaximumRedirects;
        const int requests = std::min(redirects, http_exchange::kMaximumRedirects) + 1;  // the sixth is not followed
        log.clear();
        file.setRemoteFile(server->url(QStringLiteral("/hop/%1").arg(redirects)).toString());
        qsizetype before = server->requests().size();
        file.DownloadFile(&connection);
        EXPECT_EQ(server->requests().size() - before, requests);
        EXPECT_EQ(file.FileData(), followed ? info : QByteArray());
        EXPECT_EQ(log.statuses.last(), followed ? qMakePair(int(ConnectionStatus::OperationSucceeded), QString())
                                                : qMakePair(int(ConnectionStatus::OperationFailed),
                                                            QStringLiteral("Unable to open the specified URL.")));
        before = server->requests().size();
        EXPECT_EQ(file.QueryFileSize(&connection), followed ? info.size() : -1);
        EXPECT_EQ(server->requests().size() - before, requests);
    }
}

// A server that is never silent for the silence limit, but too slow: the time limit
// ends the transfer, whether it runs out before the answer, during the body, or over
// redirects that each come in time.
TEST_F(HttpDownload, TimeLimitEndsASlowButNeverSilentServer)
{
    file.setTimeLimit(300);
    Response slowAnswer;
    slowAnswer.body = "[Update]\nversion=2.0.0\n";
    slowAnswer.delayMs = 3000;
    Response drip;
    drip.body = update_test::patternBytes(600);
    drip.dripBytes = 1;
    drip.dripPauseMs = 10;
    struct Case {
        const char* what;
        std::function<Response(const Request&)> handler;
        QString info;
    };
    const Case cases[] = {
        {"slow answer", [&](const Request&) { return slowAnswer; }, QStringLiteral("Unable to open the specified URL.")},
        {"slow body", [&](const Request&) { return drip; }, QStringLiteral("Error while reading the remote file.")},
        {"slow redirects",  // two redirects, then the file: each in time, all together too late
         [](const Request& request) {
             Response r;
             r.delayMs = 200;
             if (request.path != "/c") {
                 r.status = 302;
                 r.headers = {{"Location", request.path == "/a" ? "/b" : "/c"}};
             }
             return r;
         },
         QStringLiteral("Unable to open the specified URL.")},
    };
    for (const Case& c : cases) {
        log.clear();
        LoopbackHttpServer server(c.handler);
        file.setRemoteFile(server.url(QStringLiteral("/a")).toString());
        file.DownloadFile(&connection);
        EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::OperationFailed), c.info)) << c.what;
    }
}

// An answer whose Content-Length values disagree does not say where its body ends: it
// is refused as it arrives, not read until the silence limit. Repeated equal values
// are one length.
TEST_F(HttpDownload, DisagreeingLengthsAreRefusedAtOnce)
{
    struct Case {
        const char* what;
        QList<QPair<QByteArray, QByteArray>> lengths;
        QList<int> statuses;
    };
    const QList<int> refused = {ConnectionStatus::OperationStarted, ConnectionStatus::OperationFailed};
    const Case cases[] = {
        {"two headers", {{"Content-Length", "10"}, {"Content-Length", "70000"}}, refused},
        {"one header with two values", {{"Content-Length", "10, 70000"}}, refused},
        {"the same length twice", {{"Content-Length", "10"}, {"Content-Length", "10"}}, kStartedThenSucceeded},
    };
    for (const Case& c : cases) {
        log.clear();
        Response r;
        r.body = update_test::patternBytes(10);
        r.contentLength = false;
        r.headers = c.lengths;
        r.stallAfter = 10;  // the body, then silence: only the length can end it
        download(r);
        EXPECT_EQ(log.numbers(), c.statuses) << c.what;
        if (c.statuses == refused) {
            EXPECT_EQ(lastInfo(), QStringLiteral("Unable to open the specified URL.")) << c.what;
        }
    }
}

// A name lookup that never answers counts against the silence limit and the time
// limit, and the request ends at the limit while the lookup is still running: ending a
// request never waits for its name lookup.
TEST_F(HttpDownload, SlowNameLookupEndsAtTheLimitsWithoutBeingWaitedFor)
{
    struct Case {
        const char* what;
        int silenceMs;
        int timeLimitMs;
    };
    const Case cases[] = {
        {"silence limit", 300, 0},
        {"time limit", cConnection::kDefaultTimeoutMs, 300},
    };
    for (const Case& c : cases) {
        log.clear();
        const update_test::HeldNameLookups held;
        connection.setTimeout(c.silenceMs);
        file.setTimeLimit(c.timeLimitMs);
        file.setRemoteFile(QStringLiteral("http://update.loopback.test:9/zarm_info.ini"));
        file.DownloadFile(&connection);
        // Still held: the request has not waited for it. (On a busy machine the lookup's
        // thread may come to the lookup only after the limit; it is held then all the same.)
        EXPECT_TRUE(update_test::waitFor([&held] { return held.waiting() == 1; })) << c.what;
        EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::OperationFailed),
                                                 QStringLiteral("Unable to open the specified URL.")))
            << c.what;
    }
}

// A packed body arrives unpacked; one that unpacks past the maximum size fails however
// small it travels.
TEST_F(HttpDownload, PackedBodiesAreUnpackedWithinTheMaximumSize)
{
    file.setMaximumSize(64 * 1024);
    const QByteArray info = "[Update]\nversion=2.0.0\n" + update_test::patternBytes(3000);
    const QByteArray bomb(64 * 1024 * 1024, ' ');
    struct Case {
        const char* what;
        QByteArray unpacked;
        QList<int> statuses;
    };
    const Case cases[] = {
        {"update file", info, kStartedThenSucceeded},
        {"64 MB of blanks", bomb, {ConnectionStatus::OperationStarted, ConnectionStatus::OperationFailed}},
    };
    for (const Case& c : cases) {
        log.clear();
        Response r;
        r.body = qCompress(c.unpacked).mid(4);  // a zlib stream: the "deflate" coding
        r.headers = {{"Content-Encoding", "deflate"}};
        ASSERT_LT(r.body.size(), 128 * 1024) << c.what;
        download(r);
        EXPECT_EQ(log.numbers(), c.statuses) << c.what;
        if (c.statuses == kStartedThenSucceeded) {
            EXPECT_EQ(file.FileData(), c.unpacked) << c.what;
        }
        EXPECT_LE(file.FileData().size(), 64 * 1024) << c.what;
    }
}

// A server whose header, header line or chunk-size line never ends is cut off after a
// little: the client hangs up long before it has taken what the server pours, and long
// before the silence limit (the default here), which never comes while bytes flow.
TEST_F(HttpDownload, EndlessHeadersAndChunkSizesAreCutOffEarly)
{
    struct Case {
        const char* what;
        QByteArray start;
        QByteArray repeat;
    };
    const Case cases[] = {
        {"a header line", "HTTP/1.1 200 OK\r\nX-Pad: ", "x"},
        {"header lines", "HTTP/1.1 200 OK\r\n", "X-Pad: " + QByteArray(100, 'x') + "\r\n"},
        {"a chunk-size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1", "0"},
    };
    for (const Case& c : cases) {
        log.clear();
        Response r;
        r.rawStart = c.start;
        r.rawRepeat = c.repeat;
        LoopbackHttpServer server([r](const Request&) { return r; });
        file.setRemoteFile(server.url(QStringLiteral("/zarm_info.ini")).toString());
        file.DownloadFile(&connection);
        EXPECT_EQ(log.statuses.last().first, int(ConnectionStatus::OperationFailed)) << c.what;
        ASSERT_TRUE(update_test::waitFor([&server] { return !server.rawBytesBeforeHangUp().isEmpty(); })) << c.what;
        EXPECT_LT(server.rawBytesBeforeHangUp().front(), 4 * 1024 * 1024) << c.what;
    }
}

TEST_F(HttpDownload, WithoutSessionOnlyNotConnected)
{
    cConnection closed;
    file.setRemoteFile(QStringLiteral("http://127.0.0.1:9/x"));
    file.DownloadFile(&closed);
    file.DownloadFile(nullptr);
    const auto notConnected = qMakePair(int(ConnectionStatus::OperationFailed), QStringLiteral("Not connected"));
    EXPECT_EQ(log.statuses, (QList<QPair<int, QString>>{notConnected, notConnected}));
}

TEST_F(HttpDownload, LocalCopyHoldsExactlyTheBytesReceived)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("update0.ini"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'o'));  // a longer old copy is emptied first
    }
    Response r;
    r.body = "[Update]\r\nversion=1.2.4\r\ninfolink=https://example.org/\xCE\xB6\r\n" + update_test::patternBytes(2100);
    r.dripBytes = 700;
    LoopbackHttpServer server([r](const Request&) { return r; });
    file.setRemoteFile(server.url(QStringLiteral("/zarm_info.ini")).toString());
    file.DownloadFileEx(&connection, path);
    EXPECT_EQ(log.numbers(), kStartedThenSucceeded);
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), r.body);

    log.clear();
    file.DownloadFileEx(&connection, folder.filePath(QStringLiteral("missing/update0.ini")));
    EXPECT_EQ(log.statuses, (QList<QPair<int, QString>>{{ConnectionStatus::OperationFailed,
                                                         QStringLiteral("Error while opening/closing local file.")}}));
}

TEST_F(HttpDownload, QueryFileSizeReadsTheWhole64BitLength)
{
    struct Case {
        const char* length;  // nullptr: no Content-Length at all
        qint64 size;
    };
    const Case cases[] = {
        {"700", 700}, {"5000000000", 5000000000LL}, {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", -1}, {"12abc", -1}, {"-5", -1}, {nullptr, -1},
    };
    for (const Case& c : cases) {
        log.clear();
        LoopbackHttpServer server([&c](const Request&) {
            Response r;
            r.contentLength = false;
            if (c.length)
                r.headers = {{"Content-Length", c.length}};
            return r;
        });
        file.setRemoteFile(server.url(QStringLiteral("/setup.exe")).toString());
        EXPECT_EQ(file.QueryFileSize(&connection), c.size) << (c.length ? c.length : "none");
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().front().method, QByteArray("HEAD"));
        if (c.size >= 0)
            EXPECT_EQ(log.numbers(), (QList<int>{ConnectionStatus::QuerySent, ConnectionStatus::QueryCompleted}));
        else
            EXPECT_EQ(log.statuses.last(), qMakePair(int(ConnectionStatus::QueryFailed),
                                                     QStringLiteral("Unable to query information.")));
    }
}

}  // namespace
