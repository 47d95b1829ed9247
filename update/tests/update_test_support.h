#pragma once
// What the update tests share: an HTTP(S) server on 127.0.0.1 that answers exactly as
// a test says (status, headers, body in drips, silence, an endless body, an answer held
// until a condition holds), a recorder of the status and progress signals, and bounded
// waits.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class cConnection;
class cRemoteFile;

namespace update_test {

struct Response {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool contentLength = true;  // announce the body's length
    int dripBytes = 0;          // > 0: the body goes out in pieces of this size ...
    int dripPauseMs = 0;        // ... with this pause between them
    int stallAfter = -1;        // >= 0: the headers and this many body bytes, then silence
    bool endless = false;       // a body that never ends (no length announced)
    bool silent = false;        // no answer at all
    int delayMs = 0;            // > 0: the answer comes after this pause
    std::function<bool()> answerWhen;  // set: the answer comes once this holds
    // Not empty: the answer is rawStart as it stands, then rawRepeat over and over, as
    // fast as the client takes it, up to kRawLimit bytes (then silence).
    QByteArray rawStart;
    QByteArray rawRepeat;
};

// The most a raw answer pours before it falls silent.
inline constexpr qint64 kRawLimit = 64 * 1024 * 1024;

struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray head;  // request line and headers as received
};

class LoopbackHttpServer : public QObject {
public:
    using Handler = std::function<Response(const Request&)>;
    // Listens on 127.0.0.1 at a free port; with tls the answers go over TLS with the
    // tests' own certificate.
    explicit LoopbackHttpServer(Handler handler, bool tls = false);
    ~LoopbackHttpServer() override;

    QUrl url(const QString& path) const;
    const QList<Request>& requests() const { return requests_; }
    // For each raw answer whose client hung up: the bytes the client had been sent.
    const QList<qint64>& rawBytesBeforeHangUp() const { return rawBytesBeforeHangUp_; }

private:
    void accept();
    void serve(QTcpSocket* socket, const Request& request);
    void holdAnswer(QTcpSocket* socket, const Request& request, const Response& response);
    void answer(QTcpSocket* socket, const Request& request, const Response& response);
    void drip(QTcpSocket* socket, QByteArray rest, int pieceSize, int pauseMs);
    void pour(QTcpSocket* socket);
    void pourRaw(QTcpSocket* socket, const QByteArray& start, const QByteArray& repeat);

    Handler handler_;
    bool tls_;
    std::unique_ptr<QTcpServer> server_;
    QList<Request> requests_;
    QList<qint64> rawBytesBeforeHangUp_;
};

// The signals of a connection and a remote file, in the order they came.
struct StatusLog {
    QList<QPair<int, QString>> statuses;
    QList<qint64> progress;

    void follow(cConnection& connection);
    void follow(cRemoteFile& file);
    QList<int> numbers() const;
    void clear();
};

// How long a test waits for what it expects to come: far beyond what any load on the
// machine can delay it by, so that only a fault reaches it.
inline constexpr int kLongWaitMs = 60000;
// The silence limit of tests about a server that falls silent: long enough that no load
// on the machine makes a server that answers at once look silent.
inline constexpr int kSilenceLimitMs = 2000;

// Lets the event loop run until the condition holds, at most timeoutMs.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kLongWaitMs);

// A body of n bytes that differ from one position to the next.
QByteArray patternBytes(int n);

}  // namespace update_test
