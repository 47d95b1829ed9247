#include "platform/spreadsheet/safe_save.h"

#include "platform/files/write_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <sys/file.h>
#include <unistd.h>

namespace workbook {
namespace {

QString& journalFolderSetting()
{
    static QString folder;
    return folder;
}

// The path of the file behind an open descriptor; "" for a file without a name
// (Linux creates QSaveFile's temporary file unnamed where the file system can).
QString pathOfDescriptor(int fd)
{
    const QString link = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    if (link.isEmpty() || link.endsWith(QStringLiteral(" (deleted)")))
        return {};
    return link;
}

// The note of one save in progress, locked while the save runs.
class JournalEntry {
public:
    explicit JournalEntry(const QString& target)
    {
        const QString folder = saveJournalFolder();
        if (!QDir().mkpath(folder))
            return;
        file_.setFileName(QDir(folder).filePath(
            QStringLiteral("save-%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))));
        if (!file_.open(QIODevice::ReadWrite | QIODevice::NewOnly) || ::flock(file_.handle(), LOCK_EX) != 0) {
            file_.remove();
            return;
        }
        target_ = target;
        write({});
    }
    ~JournalEntry()
    {
        if (file_.isOpen())
            file_.remove();  // the lock goes with the descriptor
    }
    JournalEntry(const JournalEntry&) = delete;
    JournalEntry& operator=(const JournalEntry&) = delete;

    void write(const QString& temporary)
    {
        if (!file_.isOpen())
            return;
        QJsonObject note{{QStringLiteral("target"), target_}, {QStringLiteral("temporary"), temporary}};
        file_.resize(0);
        file_.seek(0);
        file_.write(QJsonDocument(note).toJson(QJsonDocument::Compact));
        file_.flush();
    }

private:
    QFile file_;
    QString target_;
};

}  // namespace

void setSaveJournalFolder(const QString& folder) { journalFolderSetting() = folder; }

QString saveJournalFolder()
{
    if (!journalFolderSetting().isEmpty())
        return journalFolderSetting();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("saving"));
}

WriteOutcome replaceFileSafely(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (target.exists() && !target.isFile())
        return {false, QStringLiteral("Το '%1' δεν είναι αρχείο.").arg(path)};
    if (!QFileInfo(folder).isDir())
        return {false, QStringLiteral("Ο φάκελος '%1' δεν υπάρχει.").arg(folder)};
    // A write-protected file stays as it is, also where the system would let the
    // program replace it (an administrator).
    if (files::isWriteProtected(path))
        return {false, QStringLiteral("Το αρχείο '%1' είναι μόνο για ανάγνωση. Αποθηκεύστε το με άλλο όνομα ή "
                                      "επιτρέψτε πρώτα την εγγραφή του.")
                           .arg(path)};
    auto failed = [&](const QString& systemError) {
        return WriteOutcome{false, QStringLiteral("Η εγγραφή του αρχείου '%1' απέτυχε. %2")
                                       .arg(path, files::writeFailureReason(path, bytes.size(), systemError))};
    };

    // QSaveFile writes beside the file a link points at: the note names that file.
    JournalEntry journal(target.exists() ? target.canonicalFilePath() : target.absoluteFilePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    journal.write(pathOfDescriptor(file.handle()));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString systemError = file.errorString();
        file.cancelWriting();
        return failed(systemError);
    }
    if (!file.commit())
        return failed(file.errorString());
    return {true, {}};
}

QStringList removeStaleSaveFiles()
{
    QStringList removed;
    const QDir folder(saveJournalFolder());
    for (const QString& name : folder.entryList({QStringLiteral("save-*.json")}, QDir::Files)) {
        QFile note(folder.filePath(name));
        if (!note.open(QIODevice::ReadOnly))
            continue;
        if (::flock(note.handle(), LOCK_EX | LOCK_NB) != 0)
            continue;  // a save that is running now
        const QJsonObject entry = QJsonDocument::fromJson(note.readAll()).object();
        const QFileInfo target(entry.value(QStringLiteral("target")).toString());
        const QFileInfo temporary(entry.value(QStringLiteral("temporary")).toString());
        // Only what QSaveFile makes: a file beside the target named after it.
        if (!temporary.filePath().isEmpty() && temporary.absolutePath() == target.absolutePath()
            && temporary.fileName().startsWith(target.fileName() + QLatin1Char('.')) && temporary.isFile()
            && QFile::remove(temporary.absoluteFilePath()))
            removed << temporary.absoluteFilePath();
        note.remove();
    }
    return removed;
}

}  // namespace workbook
