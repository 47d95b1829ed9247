/*
 * Holds at most one Internet session and reports what happens to it through StatusChanged.
 * CreateConnection sets connected_ and ftpService_, and requireFtp checks both, with ftp_, before
 * a folder operation may start. A folder operation then takes its own hold on the session, talks
 * to the server through it and reports success or failure. Disconnect drops both sessions and the
 * stored failure text. Pings and local address queries need no connection; they share resolveIPv4.
 */
#include "update/connection.h"

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QMessageBox>

#include "update/connection_status.h"
#include "update/ftp_session.h"
#include "update/http_exchange.h"
#include "update/icmp_ping.h"

namespace {

// A ping has this fixed wait, so setTimeout does not change it.
constexpr int kPingTimeoutMs = 2000;

// Problems of the local-address helpers go to a message box, as the user asked for
// the address; without a window system they go to the error output.
void showNotice(const QString& text)
{
    // The cast gives null for a console application and when no application object exists; a
    // message box could not be created then.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::warning(nullptr, QStringLiteral("Application Update"), text);
    else
        qWarning("%s", qPrintable(text));
}

// Names under ".invalid" never exist (RFC 6761): they are answered here without
// asking a name server.
bool isReservedInvalidName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    // The leading dot keeps "myinvalid" out, while "Host.INVALID." matches through the
    // lower-casing and the form with a closing dot.
    return n == QLatin1String("invalid") || n.endsWith(QLatin1String(".invalid")) ||
           n.endsWith(QLatin1String(".invalid."));
}

// An IPv4 address mapped into IPv6 also counts, and the result is rebuilt as plain IPv4. List
// order decides between several; an empty list gives a null address.
QHostAddress firstIPv4(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& a : addresses) {
        bool isIPv4 = false;
        const quint32 value = a.toIPv4Address(&isIPv4);
        if (isIPv4)
            return QHostAddress(value);
    }
    return {};
}

// The first IPv4 address of a host name, or a null address when it does not resolve.
QHostAddress resolveIPv4(const QString& hostName)
{
    const QString name = hostName.trimmed();
    if (name.isEmpty() || isReservedInvalidName(name))
        return {};
    QHostAddress literal;
    // A literal address needs no lookup. An IPv6 literal without an IPv4 form comes back null and
    // so counts as unresolved.
    if (literal.setAddress(name))
        return firstIPv4({literal});
    // This lookup blocks the calling thread until it is answered or fails.
    const QHostInfo info = QHostInfo::fromName(name);
    return info.error() == QHostInfo::NoError ? firstIPv4(info.addresses()) : QHostAddress();
}

}  // namespace

cConnection::cConnection(QObject* parent) : QObject(parent) {}

cConnection::~cConnection() = default;

bool cConnection::CreateConnection(bool bFTPService, const QString& sServerName, const QString& sUserName,
                                   const QString& sPassword)
{
    // Reconnecting therefore emits Disconnected before the outcome of the new attempt.
    if (connected_)
        Disconnect();
    if (!CanConnect())
        return false;
    internet_ = std::make_unique<http_exchange::Session>();
    // The HTTP form returns without using the server name, user name or password.
    if (!bFTPService) {
        ftpService_ = false;
        connected_ = true;
        emit StatusChanged(ConnectionStatus::Connected, {});
        return true;
    }
    QString reason;
    ftp_ = FtpSession::open(sServerName, sUserName, sPassword, timeoutMs_, &reason);
    if (!ftp_) {
        // Disconnect clears connectionFailure_, so the reason waits in a local variable and is
        // stored afterwards; the other order would leave GetLastResponseInfo empty. Listeners
        // receive Disconnected first, then ConnectionFailed.
        Disconnect();
        connectionFailure_ = reason;
        emit StatusChanged(ConnectionStatus::ConnectionFailed, QStringLiteral("Unable to connect to the specified server."));
        return false;
    }
    // Set only once the FTP session is open; a failed attempt, an HTTP session or a Disconnect
    // leaves the earlier names in place.
    serverName_ = sServerName;
    userName_ = sUserName;
    ftpService_ = true;
    connected_ = true;
    emit StatusChanged(ConnectionStatus::Connected, {});
    return true;
}

void cConnection::Disconnect()
{
    // Resetting ftp_ drops only this object's reference, as a running operation holds its own. The
    // abort is what ends that operation.
    if (ftp_)
        ftp_->abort();
    ftp_.reset();
    connectionFailure_.clear();
    internet_.reset();
    connected_ = false;
    emit StatusChanged(ConnectionStatus::Disconnected, {});
}

bool cConnection::CanConnect() const { return true; }

QString cConnection::GetLocalIPHostName()
{
    const QString name = QHostInfo::localHostName();
    if (name.isEmpty())
        showNotice(QStringLiteral("Windows Sockets error 0 has occurred. Unable to successfully get Host Name."));
    return name;
}

QString cConnection::GetLocalIPAddress()
{
    const QString name = GetLocalIPHostName().trimmed();
    // GetLocalIPHostName has already shown a notice for an empty name, so no second one follows.
    if (name.isEmpty())
        return {};
    const QHostAddress address = resolveIPv4(name);
    if (address.isNull()) {
        showNotice(QStringLiteral("Windows Sockets are not responding. Unable to successfully get Host Name."));
        return {};
    }
    return address.toString();
}

bool cConnection::PingServer(const QString& HostName, int& PingTime, QString& RemoteIP)
{
    emit StatusChanged(ConnectionStatus::QuerySent, {});
    // A name that does not resolve has no address to ping; pinging "no address"
    // would be answered by this machine and pass for success.
    const QHostAddress address = resolveIPv4(HostName);
    if (address.isNull()) {
        emit StatusChanged(ConnectionStatus::QueryFailed, QStringLiteral("Unable to resolve the host name."));
        return false;
    }
    const icmp_ping::Answer answer = pinger_.echo(address, kPingTimeoutMs);
    switch (answer.outcome) {
    case icmp_ping::Outcome::NoSocket:
        emit StatusChanged(ConnectionStatus::QueryFailed,
                           QStringLiteral("Error while creating Internet Control Message Protocol handle."));
        return false;
    case icmp_ping::Outcome::NoReply:
        emit StatusChanged(ConnectionStatus::QueryFailed, QStringLiteral("No reply received."));
        return false;
    case icmp_ping::Outcome::Replied:
        break;
    }
    // The caller's RemoteIP and PingTime are written only after a reply; each failure path leaves
    // them as they were.
    RemoteIP = answer.address;
    PingTime = answer.milliseconds;
    emit StatusChanged(ConnectionStatus::QueryCompleted, {});
    return true;
}

// Emits the failure itself, so callers just return on null. ftpService_ stays true after a
// Disconnect, which is why connected_ is tested too.
std::shared_ptr<FtpSession> cConnection::requireFtp()
{
    if (connected_ && ftpService_ && ftp_)
        return ftp_;
    emit StatusChanged(ConnectionStatus::OperationFailed, status_text::kNotAnFtpSession);
    return nullptr;
}

void cConnection::runFolderOperation(bool ok, const QString& failure)
{
    if (ok)
        emit StatusChanged(ConnectionStatus::OperationSucceeded, {});
    else
        emit StatusChanged(ConnectionStatus::OperationFailed, failure);
}

void cConnection::SetNewDirectory(const QString& sNewDir)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp();
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    runFolderOperation(ftp->changeDirectory(sNewDir), QStringLiteral("Error while moving to the new directory"));
}

void cConnection::CreateDirectory(const QString& sNewDir)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp();
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    // The name check comes first and stops a refused name from being sent; "docs" goes out as "MKD
    // docs". A refused name and a failed command give the same status text.
    runFolderOperation(FtpSession::isSafeName(sNewDir) && ftp->runCommands({QStringLiteral("MKD ") + sNewDir}),
                       QStringLiteral("Error while creating the new directory."));
}

void cConnection::RemoveDirectory(const QString& sDir)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp();
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    runFolderOperation(FtpSession::isSafeName(sDir) && ftp->runCommands({QStringLiteral("RMD ") + sDir}),
                       QStringLiteral("Error while deleteing the directory."));
}

QString cConnection::GetCurrentDirectory()
{
    const std::shared_ptr<FtpSession> ftp = requireFtp();
    if (!ftp)
        return {};
    QString folder;
    // The folder is returned only on success, so whatever a failed query left in it does not reach
    // the caller.
    const bool ok = ftp->queryDirectory(&folder);
    runFolderOperation(ok, QStringLiteral("Unable to retrieve the current directory."));
    return ok ? folder : QString();
}

void cConnection::EnumFiles(QStringList& EnumItemNameBag, QList<quint32>& EnumItemAttributeBag,
                            QList<qint64>& EnumItemSizeBag)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp();
    if (!ftp)
        return;
    // Cleared only after the session check: without an FTP session the caller's lists keep their
    // contents, while a failed listing leaves them empty.
    ClearCollection(EnumItemNameBag);
    ClearCollection(EnumItemAttributeBag);
    ClearCollection(EnumItemSizeBag);
    QList<FtpEntry> entries;
    if (!ftp->list(&entries)) {
        emit StatusChanged(ConnectionStatus::OperationFailed, QStringLiteral("Error while enumerating the remote files."));
        return;
    }
    // The three lists stay parallel: index i means the same entry in each.
    for (const FtpEntry& entry : entries) {
        EnumItemAttributeBag << (entry.directory ? kFolderAttribute : kFileAttribute);
        EnumItemNameBag << entry.name;
        EnumItemSizeBag << entry.size;
    }
    emit StatusChanged(ConnectionStatus::OperationSucceeded, {});
}

// With no FTP session this is the reason of the last failed attempt, or empty after a plain
// Disconnect.
QString cConnection::GetLastResponseInfo() const { return ftp_ ? ftp_->lastResponse() : connectionFailure_; }
