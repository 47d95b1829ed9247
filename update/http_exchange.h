#pragma once
// One synchronous HTTP(S) request: it runs a local event loop until the reply has
// finished, failed, stayed silent for the silence limit or run past the time limit.
// It asks the server every time (no cache), names the program with a fixed agent
// name, follows at most a few redirects itself (each one a request of its own, under
// the same limits) and none from https to http or to another kind of address, and
// accepts only a 2xx answer.

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace http_exchange {

inline constexpr char kAgentName[] = "KUpdate/1.0";
inline constexpr int kMaximumRedirects = 5;

enum class Outcome {
    Completed,   // a 2xx answer, read to its end
    OpenFailed,  // no 2xx answer: no connection, an error status, a refused redirect, a limit reached before it
    ReadFailed,  // the body broke off, stayed silent, ran past the time limit or grew past the maximum size
    Refused,     // the receiver refused a part of the body
};

struct Result {
    Outcome outcome = Outcome::OpenFailed;
    QByteArray contentLength;  // the raw Content-Length header
    bool hasContentLength = false;
};

struct Request {
    QUrl url;
    bool headOnly = false;
    int timeoutMs = 30000;  // the longest silence of the server
    int timeLimitMs = 0;    // the longest the whole exchange, redirects included, may take; 0: no limit
    qint64 maximumSize = 0;
    // Gets the body as it arrives; false stops the transfer.
    std::function<bool(const QByteArray&)> receive;
};

// True for an http or https address with a host.
bool isWebAddress(const QUrl& url);

// Runs the request; `running` points at the reply meanwhile, so that it can be aborted.
Result run(QNetworkAccessManager& manager, const Request& request, QPointer<QNetworkReply>* running);

}  // namespace http_exchange
