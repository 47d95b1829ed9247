#pragma once
// cConnection: the update program's Internet session. Over HTTP(S) it holds the
// session that downloads go through; as an FTP connection it holds a
// logged-in server session and offers the folder operations. It also pings a host and
// tells the machine's own name and address.
//
// Every operation reports its progress and outcome through StatusChanged (numbers and
// texts of ConnectionStatus), synchronously, before it returns; none throws.

#include "update/icmp_ping.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class FtpSession;
namespace http_exchange {
class Session;
}

class cConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ServerName READ ServerName)
    Q_PROPERTY(QString Username READ Username)
    Q_PROPERTY(bool Connected READ Connected)
    Q_PROPERTY(bool FTPService READ FTPService)

public:
    // The attributes EnumFiles reports for a folder and for a file.
    static constexpr quint32 kFolderAttribute = 0x10;
    static constexpr quint32 kFileAttribute = 0x80;
    // How long an operation may wait for the server before it fails.
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit cConnection(QObject* parent = nullptr);
    ~cConnection() override;

    // Opens the HTTP session, or with bFTPService the FTP connection to sServerName
    // ("host" or "host:port") with the user name and password. The password is handed
    // to the FTP client and kept nowhere in this object.
    bool CreateConnection(bool bFTPService, const QString& sServerName, const QString& sUserName,
                          const QString& sPassword);
    void Disconnect();
    // Whether a connection can be attempted; there is no dial-up step on this system,
    // so a failed connection shows when a transfer fails.
    bool CanConnect() const;

    QString GetLocalIPHostName();
    QString GetLocalIPAddress();
    // One echo request to HostName; its round-trip time and the answering address.
    bool PingServer(const QString& HostName, int& PingTime, QString& RemoteIP);

    void SetNewDirectory(const QString& sNewDir);
    void CreateDirectory(const QString& sNewDir);
    void RemoveDirectory(const QString& sDir);
    QString GetCurrentDirectory();
    // Lists the current remote folder into the three lists, one item per entry.
    void EnumFiles(QStringList& EnumItemNameBag, QList<quint32>& EnumItemAttributeBag,
                   QList<qint64>& EnumItemSizeBag);
    template <typename Collection>
    static void ClearCollection(Collection& cCol)
    {
        cCol.clear();
    }
    // The server's last answer; after a failed FTP connection, what the server last
    // said or why the connection was not attempted.
    QString GetLastResponseInfo() const;

    QString ServerName() const { return serverName_; }
    QString Username() const { return userName_; }
    bool Connected() const { return connected_; }
    bool FTPService() const { return ftpService_; }
    // The HTTP session (after CreateConnection) and the FTP session (FTP form only). An
    // FTP operation holds its session while it runs: a Disconnect meanwhile (from the
    // event loop the operation runs) ends the operation and lets the session go after it.
    http_exchange::Session* hInternet() const { return internet_.get(); }
    std::shared_ptr<FtpSession> hConnection() const { return ftp_; }

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    int timeout() const { return timeoutMs_; }

    // The FTP session an operation runs on, held by it while it runs; nothing (and "Not an
    // FTP session.") when this is no FTP connection.
    std::shared_ptr<FtpSession> requireFtp();

signals:
    void StatusChanged(int NewStatus, const QString& sOptionalInfo);

private:
    void runFolderOperation(bool ok, const QString& failure);

    std::unique_ptr<http_exchange::Session> internet_;
    std::shared_ptr<FtpSession> ftp_;
    QString connectionFailure_;
    icmp_ping::Pinger pinger_;
    QString serverName_;
    QString userName_;
    bool connected_ = false;
    bool ftpService_ = false;
    int timeoutMs_ = kDefaultTimeoutMs;
};
