#pragma once
// cRemoteFile: one remote file handled over a cConnection. It downloads an http(s)
// address into memory (FileData) or into a local file, asks a web server for the
// file's size, and on an FTP connection receives, sends, deletes and renames files.
//
// Downloads are cut into blocks of 1024 bytes; ProgressChanged follows each block with
// the number of bytes received so far, and the last block, shorter or empty, ends the
// download. A transfer fails, through StatusChanged, when the server answers with
// anything but a 2xx status, when it says nothing for the connection's time-out, when
// a transfer (HTTP(S) or FTP) runs past the time limit, when the body grows past the
// maximum size, or when an https address is redirected to a plain http one.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class cConnection;
class FtpSession;
class QFile;
namespace http_exchange {
class Session;
struct Request;
struct Result;
}

class cRemoteFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString RemoteFile READ RemoteFile WRITE setRemoteFile)
    Q_PROPERTY(QByteArray FileData READ FileData WRITE setFileData)

public:
    static constexpr int kBlockSize = 1024;
    static constexpr qint64 kDefaultMaximumSize = 16 * 1024 * 1024;
    // The update check's limit for its whole download, over HTTP(S) and FTP alike: a
    // server that drips a byte now and then, never silent for the time-out, is cut off
    // within it. A larger transfer is given a limit of its own (setTimeLimit).
    static constexpr int kDefaultTimeLimitMs = 60 * 1000;

    explicit cRemoteFile(QObject* parent = nullptr);
    ~cRemoteFile() override;

    QString RemoteFile() const { return remoteFile_; }
    void setRemoteFile(const QString& address) { remoteFile_ = address; }
    QByteArray FileData() const { return fileData_; }
    void setFileData(const QByteArray& data) { fileData_ = data; }

    // The largest body a download accepts.
    void setMaximumSize(qint64 bytes) { maximumSize_ = bytes; }
    qint64 maximumSize() const { return maximumSize_; }
    // The longest a transfer may take, HTTP(S) redirects included (milliseconds).
    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    int timeLimit() const { return timeLimitMs_; }
    // The certificate authorities https servers are checked against (PEM), in place of
    // the system's; empty (the default): the system's.
    void setCertificateAuthorities(const QByteArray& pem) { certificateAuthorities_ = pem; }

    // Bytes as text in the system's 8-bit encoding (UTF-8 here).
    static void ConvertBytes2String(const QByteArray& BytesArray, QString& OutputString);
    // The text of a ConnectionStatus number; empty for any other number.
    static QString FormatMessage(int nIndex);

    void DownloadFile(cConnection* Connection);
    void DownloadFileEx(cConnection* Connection, const QString& LocalFile);
    void GetFile(cConnection* Connection);
    // The size the server gives for the address (HEAD request), or -1.
    qint64 QueryFileSize(cConnection* Connection);
    bool UploadFile(cConnection* Connection, const QString& LocalFileName);
    void DeleteFile(cConnection* Connection);
    void RenameFile(cConnection* Connection, const QString& sNewFile);

    // Ends a running transfer; it is reported as failed.
    void Abort();

signals:
    void StatusChanged(int NewStatus, const QString& sOptionalInfo);
    void ProgressChanged(qint64 nBytes);

private:
    // A download, into FileData alone or, given a local file, into that file too.
    void download(cConnection* Connection, QFile* localFile);
    void keepBlock(const QByteArray& block);
    QString WriteFileData(QFile& localFile);
    std::shared_ptr<FtpSession> requireFtp(cConnection* connection);
    QString ftpPath() const;
    http_exchange::Result runExchange(http_exchange::Session& session, const http_exchange::Request& request);
    void fail(int status, const QString& info);
    void succeed(int status);

    QString remoteFile_;
    QByteArray fileData_;
    qint64 maximumSize_ = kDefaultMaximumSize;
    int timeLimitMs_ = kDefaultTimeLimitMs;
    QByteArray certificateAuthorities_;
    qint64 received_ = 0;
    http_exchange::Session* running_ = nullptr;  // the session of a running HTTP(S) transfer
    FtpSession* runningFtp_ = nullptr;           // the session of a running FTP transfer
};
