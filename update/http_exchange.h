#pragma once
// One synchronous HTTP(S) request over libcurl: it runs a local event loop until the
// answer has ended, failed, stayed silent for the silence limit or run past the time
// limit. It names the program with a fixed agent name, follows at most a few redirects
// itself (each one a request of its own, under the same limits) and none from https to
// http or to another kind of address, and accepts only a 2xx answer.
//
// What a server sends is held in bounded pieces only: a header line that never ends, a
// header that never ends, a chunk-size line that never ends, or a body (after
// decompression) past the maximum size each end the request, so that a hostile server
// costs at most a few hundred kilobytes besides the body.

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <memory>

namespace http_exchange {

inline constexpr char kAgentName[] = "KUpdate/1.0";
inline constexpr int kMaximumRedirects = 5;
// The most the header lines of one answer may take together.
inline constexpr qint64 kMaximumHeaderBytes = 64 * 1024;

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
    // The certificate authorities an https server is checked against, in PEM form, in
    // place of the system's; empty: the system's.
    QByteArray certificateAuthorities;
    // Gets the body as it arrives; false stops the transfer.
    std::function<bool(const QByteArray&)> receive;
};

// True for an http or https address with a host.
bool isWebAddress(const QUrl& url);

// The Internet session of a connection: the client's connections and name lookups,
// kept from one request to the next.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Ends the running request, if any; it is reported as failed.
    void abort();

    struct Private;

private:
    friend Result run(Session& session, const Request& request);
    std::unique_ptr<Private> d_;
};

Result run(Session& session, const Request& request);

}  // namespace http_exchange
