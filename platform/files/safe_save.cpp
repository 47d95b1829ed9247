#include "platform/files/safe_save.h"

#include "platform/files/write_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool isCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

const QString kGivenUp = QStringLiteral("Η αποθήκευση διακόπηκε.");

// The file a path stands for: links followed, also a link whose file does not exist
// yet (the save makes it). A chain of links longer than the system follows is left
// as it is, and the save then fails where the system refuses it.
QString fileBehindLinks(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = QFileInfo(info.symLinkTarget()).absoluteFilePath();
    }
    return current;
}

// A name for the temporary file beside the target: the target's name and six
// random letters or digits.
QString temporaryNameFor(const QString& target)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return name;
}

// The note of one save in progress, locked while the save runs. Without it a killed
// save would leave its temporary file where no later start looks: a save whose note
// cannot be made is refused (isOpen() false, error() the system's reason).
class JournalEntry {
public:
    JournalEntry(const QString& folder, const QString& target)
    {
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            error_ = errno != 0 ? errno : ENOENT;
            return;
        }
        file_.setFileName(QDir(folder).filePath(
            QStringLiteral("save-%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))));
        if (!file_.open(QIODevice::ReadWrite | QIODevice::NewOnly) || ::flock(file_.handle(), LOCK_EX) != 0) {
            error_ = errno != 0 ? errno : EACCES;
            file_.remove();
            return;
        }
        target_ = target;
        write({});
    }
    bool isOpen() const { return file_.isOpen(); }
    int error() const { return error_; }
    ~JournalEntry()
    {
        if (file_.isOpen())
            file_.remove();  // the lock goes with the descriptor
    }
    JournalEntry(const JournalEntry&) = delete;
    JournalEntry& operator=(const JournalEntry&) = delete;

    // False when the note could not be written whole (a full disk).
    bool write(const QString& temporary)
    {
        if (!file_.isOpen())
            return false;
        QJsonObject note{{QStringLiteral("target"), target_}, {QStringLiteral("temporary"), temporary}};
        const QByteArray text = QJsonDocument(note).toJson(QJsonDocument::Compact);
        return file_.resize(0) && file_.seek(0) && file_.write(text) == text.size() && file_.flush();
    }

private:
    QFile file_;
    QString target_;
    int error_ = 0;
};

// A temporary file of the save, removed unless it took the target's place.
class TemporaryFile {
public:
    // Makes a new file beside the target; the journal names it before it exists, so
    // that no kill leaves a file the next start does not know of.
    TemporaryFile(const QString& target, JournalEntry& journal)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString name = temporaryNameFor(target);
            if (!journal.write(name)) {
                error_ = errno != 0 ? errno : ENOSPC;
                return;
            }
            // 0666 less the user's umask, as any new file of the user's.
            fd_ = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                path_ = name;
                return;
            }
            error_ = errno;
            if (error_ != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        closeFile();
        if (!path_.isEmpty())
            ::unlink(QFile::encodeName(path_).constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }
    const QString& path() const { return path_; }

    // Writes everything, takes the given permissions and puts it on disk; a save given
    // up stops between pieces (ECANCELED).
    bool fill(const QByteArray& bytes, const struct stat* permissionsOf, const std::atomic<bool>* cancel)
    {
        // Pieces small enough that a save given up stops at once, large enough to
        // cost nothing.
        constexpr qint64 kPieceBytes = 4 << 20;
        const char* data = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            if (isCancelled(cancel))
                return fail(ECANCELED);
            const ssize_t written = ::write(fd_, data, static_cast<size_t>(std::min(left, kPieceBytes)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(written < 0 ? errno : ENOSPC);
            data += written;
            left -= written;
        }
        if (permissionsOf && ::fchmod(fd_, permissionsOf->st_mode & 07777) != 0)
            return fail(errno);
        if (::fsync(fd_) != 0)
            return fail(errno);
        return closeFile() || fail(errno);
    }

    // Renames the file over the target; it is the target's from then on.
    bool replace(const QString& target)
    {
        if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
            return fail(errno);
        path_.clear();
        return true;
    }

private:
    bool fail(int error)
    {
        error_ = error;
        return false;
    }
    bool closeFile()
    {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

    int fd_ = -1;
    int error_ = 0;
    QString path_;
};

}  // namespace

QString defaultSaveJournalFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("saving"));
}

FileResult replaceFileSafely(const QString& path, const QByteArray& bytes, const SaveOptions& options)
{
    const QFileInfo given(path);
    const QString folder = given.absolutePath();
    if (given.exists() && !given.isFile())
        return {false, QStringLiteral("Το '%1' δεν είναι αρχείο.").arg(path)};
    if (!QFileInfo(folder).isDir())
        return {false, QStringLiteral("Ο φάκελος '%1' δεν υπάρχει.").arg(folder)};
    // A write-protected file stays as it is, also where the system would let the
    // program replace it (an administrator).
    if (isWriteProtected(path))
        return {false, QStringLiteral("Το αρχείο '%1' είναι μόνο για ανάγνωση. Αποθηκεύστε το με άλλο όνομα ή "
                                      "επιτρέψτε πρώτα την εγγραφή του.")
                           .arg(path)};
    auto failed = [&](int error) {
        return FileResult{false, QStringLiteral("Η εγγραφή του αρχείου '%1' απέτυχε. %2")
                                       .arg(path, writeFailureReason(path, bytes.size(), systemErrorText(error)))};
    };

    // The file a link points at is the one replaced, and the temporary file lies beside it.
    const QString target = fileBehindLinks(path);
    struct stat existing {};
    const bool targetExists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    errno = 0;
    JournalEntry journal(options.journalFolder, target);
    if (!journal.isOpen())
        return {false, QStringLiteral("Η αποθήκευση του αρχείου '%1' δεν έγινε: ο φάκελος '%2', όπου το πρόγραμμα "
                                      "σημειώνει τις αποθηκεύσεις που είναι σε εξέλιξη, δεν μπορεί να γραφτεί (%3). "
                                      "Ελευθερώστε χώρο ή επιτρέψτε την εγγραφή του και δοκιμάστε ξανά.")
                           .arg(path, options.journalFolder, systemErrorText(journal.error()))};
    TemporaryFile file(target, journal);
    if (!file.isOpen())
        return failed(file.error());
    if (!file.fill(bytes, targetExists ? &existing : nullptr, options.cancel))
        return file.error() == ECANCELED ? FileResult{false, kGivenUp} : failed(file.error());
    if (options.beforeRename)
        options.beforeRename(file.path());
    if (isCancelled(options.cancel))
        return {false, kGivenUp};
    if (!file.replace(target))
        return failed(file.error());
    return {true, {}};
}

QStringList removeStaleSaveFiles(const QString& journalFolder)
{
    QStringList removed;
    const QDir folder(journalFolder);
    for (const QString& name : folder.entryList({QStringLiteral("save-*.json")}, QDir::Files)) {
        QFile note(folder.filePath(name));
        if (!note.open(QIODevice::ReadOnly))
            continue;
        if (::flock(note.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;  // a save that is running now
        const QJsonObject entry = QJsonDocument::fromJson(note.readAll()).object();
        const QFileInfo target(entry.value(QStringLiteral("target")).toString());
        const QFileInfo temporary(entry.value(QStringLiteral("temporary")).toString());
        // Only what a save makes: a file beside the target named after it. Notes of
        // older versions may name no temporary file ("").
        if (!temporary.filePath().isEmpty() && temporary.absolutePath() == target.absolutePath()
            && temporary.fileName().startsWith(target.fileName() + QLatin1Char('.')) && temporary.isFile()
            && QFile::remove(temporary.absoluteFilePath()))
            removed << temporary.absoluteFilePath();
        note.remove();
    }
    return removed;
}

}  // namespace files
