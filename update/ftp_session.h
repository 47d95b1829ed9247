#pragma once
// A logged-in FTP session over libcurl. One curl handle keeps the control connection
// open between operations; the session remembers the remote folder it stands in, since
// every transfer names its file by its full path (curl is told not to change folders
// on its own). Every operation runs in a local event loop, as the HTTP exchange does,
// so that windows keep painting meanwhile, and returns when it has ended. It is bounded
// twice: by the session's time-out for a server that falls silent or nearly so, and by
// a time limit for the whole operation, so that a server that sends just enough never
// to be cut off for slowness still cannot hold it for long.
//
// The session first asks the server for TLS and carries on in the clear only when the
// server does not offer it. The password goes to curl at login and is kept nowhere
// else; it is never written to any log, and never goes to an HTTP proxy: where the
// environment sends FTP through one, the session refuses to open (proxy_route.h).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One entry of a remote folder listing.
struct FtpEntry {
    QString name;
    bool directory = false;
    qint64 size = 0;
};

namespace ftp_listing {

// Entries of a machine listing (MLSD); the folder itself and its parent are left out.
QList<FtpEntry> parseMachineListing(const QByteArray& listing);
// Entries of a Unix-style or DOS-style LIST answer; lines of another form are left out.
QList<FtpEntry> parseDirectoryListing(const QByteArray& listing);

}  // namespace ftp_listing

class FtpSession {
public:
    // The longest an operation may take unless it is given a limit of its own: the
    // update check's limit for its whole download.
    static constexpr int kDefaultTimeLimitMs = 60 * 1000;

    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects to "host" or "host:port" (port 21 by default) and logs in; nothing and
    // the reason in *error when that fails. It has logged in only when the server has
    // greeted it and taken the user name and password.
    static std::unique_ptr<FtpSession> open(const QString& server, const QString& user, const QString& password,
                                            int timeoutMs, QString* error);

    // Runs server commands (e.g. "MKD name") in the current remote folder; false when
    // the folder or one of the commands is refused.
    bool runCommands(const QStringList& commands);
    // Moves to a folder given relative to the current one or from the root.
    bool changeDirectory(const QString& folder);
    // Asks the server which folder the session stands in.
    bool queryDirectory(QString* folder);
    QString currentDirectory() const { return current_; }

    // Lists the current folder (MLSD, or LIST where the server has no MLSD).
    bool list(QList<FtpEntry>* entries);

    // Receives a file within timeLimitMs; the sink gets the bytes as they arrive and stops
    // the transfer by returning false. A transfer that ends short of the size the server
    // gave for the file fails.
    using Sink = std::function<bool(const char* data, size_t size)>;
    bool download(const QString& file, const Sink& sink, int timeLimitMs = kDefaultTimeLimitMs);
    // Sends a file of the given size within timeLimitMs; the source fills up to `capacity`
    // bytes and returns how many, 0 at the end or -1 on a failure. `started` tells whether
    // the server accepted the file before a failure.
    using Source = std::function<qint64(char* buffer, size_t capacity)>;
    bool upload(const QString& file, qint64 size, const Source& source, bool* started,
                int timeLimitMs = kDefaultTimeLimitMs);

    // The last complete answer of the server, its lines joined by line breaks.
    QString lastResponse() const { return lastResponse_; }

    // Ends the running operation, if any; it fails.
    void abort();
    // Whether an operation runs; another one started meanwhile fails at once.
    bool isBusy() const;

    // A name that may go into a server command: not empty and without line breaks or
    // NUL characters, which would let it carry further commands.
    static bool isSafeName(const QString& name);

private:
    FtpSession();
    struct Curl;
    bool perform();
    bool prepare(const QString& url, int timeLimitMs = kDefaultTimeLimitMs);
    QString urlOf(const QString& absolutePath, bool folder) const;
    QString absolutePath(const QString& name) const;
    bool listWith(const char* command, QByteArray* listing);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void collectResponseLine(const QString& line);

    std::unique_ptr<Curl> curl_;
    QString base_;  // "ftp://host:port/"
    QString current_ = QStringLiteral("/");
    QString lastResponse_;
    QString pendingResponse_;
    QStringList replies_;  // the complete answers of the running operation
};
