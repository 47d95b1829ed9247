/*
 * Carries out HTTP(S) and FTP operations on one remote file over a connection handed in with the
 * call, and reports through signals. HTTP(S) downloads run through download() and FTP ones through
 * GetFile(); both pass the incoming bytes to a BlockCutter, whose blocks keepBlock() adds to
 * FileData and counts. While a transfer runs, running_ or runningFtp_ points at its session, which
 * is how Abort() reaches it; between transfers both are null and Abort() does nothing. One object
 * therefore handles one transfer at a time.
 */
#include "update/remote_file.h"

#include <QFile>
#include <algorithm>
#include <functional>

#include "update/connection.h"
#include "update/connection_status.h"
#include "update/ftp_session.h"
#include "update/http_exchange.h"

namespace {

// Cuts a byte stream into blocks of cRemoteFile::kBlockSize: each full block as soon as
// it is complete, and at the end what remains, which may be empty.
class BlockCutter {
public:
    using Take = std::function<bool(const QByteArray&)>;
    explicit BlockCutter(Take take) : take_(std::move(take)) {}

    // 2500 bytes give two blocks of 1024 here and leave 452 for finish(). False means that take_
    // refused a block; that block stays in pending_, and the caller is expected to stop the
    // transfer.
    bool add(const char* data, qsizetype size)
    {
        pending_.append(data, size);
        while (pending_.size() >= cRemoteFile::kBlockSize) {
            if (!take_(pending_.left(cRemoteFile::kBlockSize)))
                return false;
            pending_.remove(0, cRemoteFile::kBlockSize);
        }
        return true;
    }
    // To be called once, after the last add(). A stream of exactly 1024 bytes ends with an empty
    // block, so its receiver gets one more progress report with the same number.
    bool finish()
    {
        const QByteArray last = pending_;
        pending_.clear();
        return take_(last);
    }

private:
    Take take_;
    QByteArray pending_;
};

}  // namespace

cRemoteFile::cRemoteFile(QObject* parent) : QObject(parent) {}

cRemoteFile::~cRemoteFile() = default;

void cRemoteFile::ConvertBytes2String(const QByteArray& BytesArray, QString& OutputString)
{
    OutputString = QString::fromLocal8Bit(BytesArray);
}

QString cRemoteFile::FormatMessage(int nIndex) { return ConnectionStatus::text(nIndex); }

void cRemoteFile::fail(int status, const QString& info) { emit StatusChanged(status, info); }

void cRemoteFile::succeed(int status) { emit StatusChanged(status, {}); }

// One block of a download: kept in FileData (when it goes to a local file, only until
// it is written there) and counted.
void cRemoteFile::keepBlock(const QByteArray& block)
{
    fileData_.append(block);
    received_ += block.size();
    emit ProgressChanged(received_);
}

// Appends FileData to the local file as it stands (no line breaks, no re-encoding), so
// that the copy holds exactly the bytes received.
QString cRemoteFile::WriteFileData(QFile& localFile)
{
    // A short write counts as a failure as well. The reason is read before close(), which clears
    // it, and the closed file tells DownloadFileEx that the error has been reported.
    if (localFile.write(fileData_) != fileData_.size()) {
        const QString reason = localFile.errorString();
        localFile.close();
        return reason;
    }
    fileData_.clear();
    return {};
}

void cRemoteFile::DownloadFile(cConnection* Connection) { download(Connection, nullptr); }

void cRemoteFile::download(cConnection* Connection, QFile* localFile)
{
    if (!Connection || !Connection->Connected() || !Connection->hInternet())
        return fail(ConnectionStatus::OperationFailed, status_text::kNotConnected);
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    const QUrl url(remoteFile_);
    if (!http_exchange::isWebAddress(url))
        return fail(ConnectionStatus::OperationFailed, status_text::kUnableToOpenUrl);

    fileData_.clear();
    received_ = 0;
    QString writeError;
    // The cutter and writeError live in this call and are captured by reference, so
    // request.receive must not be used once runExchange() has returned.
    BlockCutter cutter([this, localFile, &writeError](const QByteArray& block) {
        keepBlock(block);
        if (!localFile)
            return true;
        writeError = WriteFileData(*localFile);
        return writeError.isEmpty();
    });
    http_exchange::Request request;
    request.url = url;
    request.timeoutMs = Connection->timeout();
    request.timeLimitMs = timeLimitMs_;
    request.maximumSize = maximumSize_;
    request.certificateAuthorities = certificateAuthorities_;
    request.receive = [&cutter](const QByteArray& data) { return cutter.add(data.constData(), data.size()); };
    const auto result = runExchange(*Connection->hInternet(), request);

    switch (result.outcome) {
    case http_exchange::Outcome::OpenFailed:
        return fail(ConnectionStatus::OperationFailed, status_text::kUnableToOpenUrl);
    case http_exchange::Outcome::ReadFailed:
        return fail(ConnectionStatus::OperationFailed, status_text::kReadError);
    case http_exchange::Outcome::Completed:
        // The last block is still to be written at this point, so a completed exchange can yet
        // fail. A false from the receiver or from finish() stems from WriteFileData, which has
        // then filled writeError for the message below.
        if (cutter.finish())
            return succeed(ConnectionStatus::OperationSucceeded);
        [[fallthrough]];
    case http_exchange::Outcome::Refused:
        return fail(ConnectionStatus::OperationFailed, QStringLiteral("Error while writing to local file : ") + writeError);
    }
}

void cRemoteFile::DownloadFileEx(cConnection* Connection, const QString& LocalFile)
{
    QFile file(LocalFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(ConnectionStatus::OperationFailed, status_text::kLocalFileError);
    download(Connection, &file);
    const bool wasOpen = file.isOpen();  // a failed write has closed it already
    // Buffered bytes may reach the disk only here, after download() has reported its outcome; an
    // error then goes out as a further status.
    file.close();
    if (wasOpen && file.error() != QFileDevice::NoError)
        fail(ConnectionStatus::OperationFailed, status_text::kLocalFileError);
}

// On null the callers return without a status of their own. The shared pointer keeps the session
// alive for the whole operation, even if a signal handler closes the connection meanwhile.
std::shared_ptr<FtpSession> cRemoteFile::requireFtp(cConnection* connection)
{
    if (connection)
        return connection->requireFtp();
    fail(ConnectionStatus::OperationFailed, status_text::kNotAnFtpSession);
    return nullptr;
}

// The file on the FTP server: a name or path, or the path of an ftp:// address.
QString cRemoteFile::ftpPath() const
{
    if (remoteFile_.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        return QUrl(remoteFile_).path();
    return remoteFile_;
}

void cRemoteFile::GetFile(cConnection* Connection)
{
    if (!Connection || !Connection->Connected())
        return fail(ConnectionStatus::OperationFailed, status_text::kNotConnected);
    const std::shared_ptr<FtpSession> ftp = requireFtp(Connection);
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    fileData_.clear();
    received_ = 0;
    qint64 arrived = 0;
    BlockCutter cutter([this](const QByteArray& block) {
        keepBlock(block);
        return true;
    });
    runningFtp_ = ftp.get();
    // The limit is checked before the bytes are cut, so the chunk that crosses it is refused
    // whole: with a limit of 1000, chunks of 600 and 600 bring arrived to 1200, and the second one
    // does not reach the cutter.
    const bool ok = ftp->download(ftpPath(), [&](const char* data, size_t size) {
        arrived += static_cast<qint64>(size);
        return arrived <= maximumSize_ && cutter.add(data, static_cast<qsizetype>(size));
    }, timeLimitMs_);
    runningFtp_ = nullptr;
    if (ok && cutter.finish())
        return succeed(ConnectionStatus::OperationSucceeded);
    // Nothing received counts as a file that could not be opened, anything more as a broken read.
    // An empty file that arrives in order has already succeeded above.
    fail(ConnectionStatus::OperationFailed, arrived == 0 ? status_text::kUnableToOpenUrl : status_text::kReadError);
}

qint64 cRemoteFile::QueryFileSize(cConnection* Connection)
{
    if (!Connection || !Connection->Connected() || !Connection->hInternet()) {
        fail(ConnectionStatus::OperationFailed, QStringLiteral("Not connected."));
        return -1;
    }
    emit StatusChanged(ConnectionStatus::QuerySent, {});
    http_exchange::Request request;
    request.url = QUrl(remoteFile_);
    request.headOnly = true;
    request.timeoutMs = Connection->timeout();
    request.timeLimitMs = timeLimitMs_;
    request.certificateAuthorities = certificateAuthorities_;
    const auto result = http_exchange::isWebAddress(request.url)
                            ? runExchange(*Connection->hInternet(), request)
                            : http_exchange::Result{};
    if (result.outcome != http_exchange::Outcome::Completed) {
        fail(ConnectionStatus::QueryFailed, status_text::kUnableToOpenUrl);
        return -1;
    }
    // The whole 64-bit range; a length that is missing, not a whole number or too
    // large for it gives -1.
    const QByteArray digits = result.contentLength.trimmed();
    // toLongLong() alone would take a sign, so "+5" and "-5" are turned away here;
    // "9223372036854775808", one past the largest qint64, passes the digits test and clears ok in
    // the conversion.
    bool ok = result.hasContentLength && !digits.isEmpty() &&
              std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const qint64 size = ok ? digits.toLongLong(&ok) : -1;
    if (!ok) {
        fail(ConnectionStatus::QueryFailed, QStringLiteral("Unable to query information."));
        return -1;
    }
    succeed(ConnectionStatus::QueryCompleted);
    return size;
}

bool cRemoteFile::UploadFile(cConnection* Connection, const QString& LocalFileName)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp(Connection);
    if (!ftp)
        return false;
    QFile local(LocalFileName);
    if (!local.open(QIODevice::ReadOnly)) {
        fail(ConnectionStatus::OperationFailed, status_text::kLocalFileError);
        return false;
    }
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    const qint64 size = local.size();
    qint64 sent = 0;
    bool reported = false;
    // Hands the session the next piece of the file, with 0 at its end and -1 for a read error. The
    // reported flag keeps the closing 0 from repeating the last progress number.
    const FtpSession::Source source = [&](char* buffer, size_t capacity) -> qint64 {
        const qint64 n = local.read(buffer, static_cast<qint64>(capacity));
        if (n < 0)
            return -1;
        sent += n;
        if (n > 0 || !reported)  // an empty file is one empty block
            emit ProgressChanged(sent);
        reported = true;
        return n;
    };
    bool started = false;
    runningFtp_ = ftp.get();
    const bool ok = ftp->upload(ftpPath(), size, source, &started, timeLimitMs_);
    runningFtp_ = nullptr;
    // The size was taken before sending, so a file that yields another number of bytes on the way
    // does not count as uploaded.
    if (ok && sent == size) {
        succeed(ConnectionStatus::OperationSucceeded);
        return true;
    }
    fail(ConnectionStatus::OperationFailed, started ? QStringLiteral("Error while writing the remote file.")
                                                    : QStringLiteral("Unable to create the remote file."));
    return false;
}

void cRemoteFile::DeleteFile(cConnection* Connection)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp(Connection);
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    const QString file = ftpPath();
    // An FTP command is one line of text, so a line break in a name would start another command. A
    // name that isSafeName() turns down is not sent.
    if (FtpSession::isSafeName(file) && ftp->runCommands({QStringLiteral("DELE ") + file}))
        return succeed(ConnectionStatus::OperationSucceeded);
    fail(ConnectionStatus::OperationFailed, QStringLiteral("Error while deleting the file."));
}

void cRemoteFile::RenameFile(cConnection* Connection, const QString& sNewFile)
{
    const std::shared_ptr<FtpSession> ftp = requireFtp(Connection);
    if (!ftp)
        return;
    emit StatusChanged(ConnectionStatus::OperationStarted, {});
    const QString file = ftpPath();
    // RNTO has to follow directly on the RNFR it belongs to, hence one runCommands() call for the
    // pair. The new name is sent as given, without ftpPath().
    if (FtpSession::isSafeName(file) && FtpSession::isSafeName(sNewFile) &&
        ftp->runCommands({QStringLiteral("RNFR ") + file, QStringLiteral("RNTO ") + sNewFile}))
        return succeed(ConnectionStatus::OperationSucceeded);
    fail(ConnectionStatus::OperationFailed, QStringLiteral("Error while renaming the file."));
}

http_exchange::Result cRemoteFile::runExchange(http_exchange::Session& session, const http_exchange::Request& request)
{
    running_ = &session;
    const auto result = http_exchange::run(session, request);
    running_ = nullptr;
    return result;
}

void cRemoteFile::Abort()
{
    if (running_)
        running_->abort();
    if (runningFtp_)
        runningFtp_->abort();
}
