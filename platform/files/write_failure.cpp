/*
 * Finds out after a failed write what stood in its way, by asking the file system instead of
 * relying on the failed call. The questions run in a fixed order, from a missing folder to too
 * little free space, and the first obstacle found supplies the message. The write-protection test
 * looks at permission bits alone and is one of those questions.
 */
#include "platform/files/write_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

namespace files {

bool isWriteProtected(const QString& path)
{
    const QFileInfo info(path);
    // A missing file, a link to nothing and a folder all count as not protected.
    if (!info.exists() || info.isDir())
        return false;
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permissions of the file a link points to.
    return (QFile::permissions(info.canonicalFilePath()) & anyWrite) == 0;
}

// Free space must cover bytes plus 64 KiB: a write of 1,000,000 bytes needs 1,065,536.
QString writeFailureReason(const QString& path, qint64 bytes, const QString& systemError)
{
    QFileInfo info(path);
    if (info.exists() && !info.canonicalFilePath().isEmpty())
        info.setFile(info.canonicalFilePath());  // a link: the file it points to is written
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Ο φάκελος %1 δεν υπάρχει.").arg(QDir::toNativeSeparators(folder));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    struct statvfs fs {};
    // When statvfs fails, the read-only and free-space questions are both skipped.
    const bool haveFs = ::statvfs(nativeFolder.constData(), &fs) == 0;
    if (haveFs && (fs.f_flag & ST_RDONLY))
        return QStringLiteral("Το σύστημα αρχείων είναι μόνο για ανάγνωση.");
    // Asked before the access calls, which the superuser can pass even for a 0444 file.
    if (isWriteProtected(info.filePath()))
        return QStringLiteral("Το αρχείο είναι μόνο για ανάγνωση (προστατευμένο από εγγραφή).");
    // Creating a file in a folder takes both write and search permission.
    if (::access(nativeFolder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Δεν υπάρχει δικαίωμα εγγραφής στον φάκελο %1.").arg(QDir::toNativeSeparators(folder));
    if (info.exists() && ::access(QFile::encodeName(info.filePath()).constData(), W_OK) != 0)
        return QStringLiteral("Δεν υπάρχει δικαίωμα εγγραφής στο αρχείο.");
    // The new file is written beside the old one before it takes its place.
    if (haveFs && static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize) <
                      static_cast<double>(bytes) + 64.0 * 1024.0)
        return QStringLiteral("Δεν υπάρχει αρκετός ελεύθερος χώρος στον δίσκο.");
    if (!systemError.isEmpty() && systemError != QLatin1String("Unknown error"))
        return systemError;
    return QStringLiteral("Η αιτία δεν είναι γνωστή.");
}

}  // namespace files
