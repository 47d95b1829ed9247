/*
 * Runs a small HTTP server on the test's own event loop, beside helpers that record signals and
 * wait. When a connection has delivered a complete request head, the request is recorded, the
 * handler turns it into a Response, and the fields of that Response decide how the bytes go out.
 * Pauses, polling and repeated pieces hang on timers and signals tied to the socket instead of
 * blocking, so a test must keep the event loop turning, as waitFor does.
 */
#include "update_test_support.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "loopback_certificate.h"
#include "update/connection.h"
#include "update/remote_file.h"

namespace update_test {

namespace {

// Ends an endless body at the latest here, should a client never hang up.
constexpr qint64 kEndlessLimit = 8 * 1024 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

QByteArray headOf(const Response& r)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonOf(r.status) + "\r\n";
    // The size of the whole body is announced even if the answer will stall part-way; that is what
    // keeps a client waiting for the rest.
    if (r.contentLength && !r.endless)
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler, bool tls) : handler_(std::move(handler)), tls_(tls)
{
    if (tls_) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(kLoopbackCertificate, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(kLoopbackKey, QSsl::Rsa, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // With TLS this signal comes after the handshake, so accept gets sockets that are ready for
    // plain reads and writes.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
    // Port 0 lets the system pick a free port, so servers can run side by side; url reads the
    // chosen port back.
    server_->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

QUrl LoopbackHttpServer::url(const QString& path) const
{
    // The path is filled in last, so that a percent sign in it, as in "/a%20b", is not taken for a
    // place marker by a later arg.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(server_->serverPort())
                    .arg(path));
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // The socket would otherwise belong to the listening server; from here it lives until this
        // object is destroyed.
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        // A head may arrive in several pieces, so they collect in a buffer shared by all calls for
        // this socket. Bytes that come after the head was answered start no second answer.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            Request request;
            request.head = buffer->left(end);
            // "GET /x HTTP/1.1" gives the method "GET" and the path "/x"; value() yields an empty
            // text where a malformed line has no such part.
            const QList<QByteArray> first = request.head.split('\r').front().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            // Recorded before serving, so that a request left without an answer is listed too.
            requests_ << request;
            serve(socket, request);
        });
    }
}

// The first case that applies wins: silence, then the delay, then the condition, which is
// therefore asked only when there is no delay.
void LoopbackHttpServer::serve(QTcpSocket* socket, const Request& request)
{
    const Response r = handler_(request);
    if (r.silent)
        return;
    if (r.delayMs > 0)
        return QTimer::singleShot(r.delayMs, socket, [this, socket, request, r] { answer(socket, request, r); });
    if (r.answerWhen)
        return holdAnswer(socket, request, r);
    answer(socket, request, r);
}

void LoopbackHttpServer::holdAnswer(QTcpSocket* socket, const Request& request, const Response& response)
{
    auto* poll = new QTimer(socket);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, socket, [this, socket, request, response, poll] {
        if (!response.answerWhen())
            return;
        // The timer is still emitting its signal here, so it may not be deleted on the spot.
        poll->deleteLater();
        answer(socket, request, response);
    });
    poll->start();
}

// The order matters: a raw answer replaces even the head, and a HEAD request gets the head alone,
// whatever the body settings say.
void LoopbackHttpServer::answer(QTcpSocket* socket, const Request& request, const Response& r)
{
    if (!r.rawRepeat.isEmpty())
        return pourRaw(socket, r.rawStart, r.rawRepeat);
    const bool headRequest = request.method == "HEAD";
    socket->write(headOf(r));
    if (headRequest)
        return socket->disconnectFromHost();
    if (r.endless)
        return pour(socket);
    // With a body of 100 bytes and stallAfter 40 the client gets 40 and waits for 60 more, because
    // the connection stays open.
    if (r.stallAfter >= 0) {
        socket->write(r.body.left(r.stallAfter));
        return;
    }
    if (r.dripBytes > 0)
        return drip(socket, r.body, r.dripBytes, r.dripPauseMs);
    socket->write(r.body);
    socket->disconnectFromHost();
}

// Sends one piece and schedules itself for the rest: 10 bytes in pieces of 4 go out as 4, 4 and 2,
// and the connection closes right after the last. The flush keeps the pieces from gathering in the
// socket's buffer.
void LoopbackHttpServer::drip(QTcpSocket* socket, QByteArray rest, int pieceSize, int pauseMs)
{
    socket->write(rest.left(pieceSize));
    socket->flush();
    rest.remove(0, pieceSize);
    if (rest.isEmpty())
        return socket->disconnectFromHost();
    QTimer::singleShot(pauseMs, socket, [this, socket, rest, pieceSize, pauseMs] { drip(socket, rest, pieceSize, pauseMs); });
}

void LoopbackHttpServer::pour(QTcpSocket* socket)
{
    // The count lives on the socket between calls; before the first one the property is unset and
    // reads as 0.
    qint64 sent = socket->property("poured").toLongLong();
    if (socket->state() != QAbstractSocket::ConnectedState || sent > kEndlessLimit)
        return;
    const QByteArray piece(16 * 1024, 'x');
    socket->write(piece);
    socket->setProperty("poured", sent + piece.size());
    QTimer::singleShot(1, socket, [this, socket] { pour(socket); });
}

// Keeps a little more than a megabyte queued for the client, so that what has been sent
// is what the client took in (and the kernel holds for it).
void LoopbackHttpServer::pourRaw(QTcpSocket* socket, const QByteArray& start, const QByteArray& repeat)
{
    constexpr qint64 kQueued = 1024 * 1024;
    QByteArray piece;
    // Whole repeats only, so the pattern runs on unbroken from one write to the next. An empty
    // repeat would never end this loop; answer calls here only with a non-empty one.
    while (piece.size() < 64 * 1024)
        piece += repeat;
    auto sent = std::make_shared<qint64>(0);
    const auto refill = [socket, piece, sent] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kQueued &&
               *sent + socket->bytesToWrite() < kRawLimit)
            socket->write(piece);
    };
    // Bytes leaving the queue make room, so the client's reading speed drives the refilling.
    connect(socket, &QTcpSocket::bytesWritten, socket, [sent, refill](qint64 bytes) {
        *sent += bytes;
        refill();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, sent] { rawBytesBeforeHangUp_ << *sent; });
    socket->write(start);
    refill();
}

void StatusLog::follow(cConnection& connection)
{
    // The lambda keeps a pointer to this log, so the log must stay in place for as long as the
    // followed object can emit.
    QObject::connect(&connection, &cConnection::StatusChanged, &connection,
                     [this](int status, const QString& info) { statuses << qMakePair(status, info); });
}

void StatusLog::follow(cRemoteFile& file)
{
    QObject::connect(&file, &cRemoteFile::StatusChanged, &file,
                     [this](int status, const QString& info) { statuses << qMakePair(status, info); });
    QObject::connect(&file, &cRemoteFile::ProgressChanged, &file, [this](qint64 bytes) { progress << bytes; });
}

QList<int> StatusLog::numbers() const
{
    QList<int> result;
    for (const auto& s : statuses)
        result << s.first;
    return result;
}

// The connections made by follow remain, so later signals are still recorded.
void StatusLog::clear()
{
    statuses.clear();
    progress.clear();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) { return QTest::qWaitFor(condition, timeoutMs); }

// Neighbours differ because each step adds 7 letters, or 8 where a new run of 26 begins: position
// 25 is 't' and position 26 is 'b'. The sequence repeats only after 676 bytes, so a lost or
// doubled piece of another length shows up in a comparison.
QByteArray patternBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

}  // namespace update_test
