// Saving over the user's files: links, permissions, write-protected files, full and
// read-only file systems, and what a save killed part-way leaves behind.

#include "platform/files/safe_save.h"
#include "platform/spreadsheet/tests/workbook_test_support.h"
#include "platform/spreadsheet/workbook_files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace workbook_save_test {

using namespace workbook;
using namespace workbook_test;

namespace {

std::unique_ptr<Workbook> bookWith(double value)
{
    auto book = std::make_unique<Workbook>();
    book->activeSheet().setValue(1, 1, value);
    return book;
}

CellValue firstCell(const QString& path)
{
    const LoadResult loaded = loadWorkbook(path);
    return loaded.book ? loaded.book->activeSheet().value(1, 1) : CellValue{};
}

// A small file system of its own (tmpfs), where the system lets the test mount
// one; unmounted at the end.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, const char* size) : folder_(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = QByteArray("size=") + size;
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_)
            reason_ = QStringLiteral("no tmpfs can be mounted here (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    std::string reason() const { return reason_.toStdString(); }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QString folder_;
    QString reason_;
    bool mounted_ = false;
};

// A workbook whose file is far larger than 64 KB: numbers that do not pack well.
std::unique_ptr<Workbook> largeBook()
{
    auto book = std::make_unique<Workbook>();
    std::uint64_t state = 88172645463325252ULL;
    for (int r = 1; r <= 4000; ++r)
        for (int c = 1; c <= 4; ++c) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            book->activeSheet().setValue(r, c, static_cast<double>(state % 1000000007) / 7.0);
        }
    return book;
}

}  // namespace

// Saving through a symbolic link writes the file it points at; the link stays.
TEST(SafeSave, ALinkKeepsPointingAtItsFileWhichGetsTheNewContent)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.xlsx"));
    const QString link = dir.filePath(QStringLiteral("link.xlsx"));
    ASSERT_TRUE(saveXlsx(*bookWith(1), real).ok);
    ASSERT_TRUE(QFile::link(real, link));
    const FileResult saved = saveXlsx(*bookWith(2), link);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(firstCell(real), CellValue(2.0));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(SafeSave, PermissionsAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.xlsx"));
    ASSERT_TRUE(saveXlsx(*bookWith(1), path).ok);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_TRUE(saveXlsx(*bookWith(2), path).ok);
    EXPECT_EQ(QFile::permissions(path), ownerOnly);
    EXPECT_EQ(firstCell(path), CellValue(2.0));
}

// A write-protected file is refused with a message, also for an administrator.
TEST(SafeSave, AWriteProtectedFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protected.xlsx"));
    ASSERT_TRUE(saveXlsx(*bookWith(1), path).ok);
    const QByteArray before = readAll(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const FileResult refused = saveXlsx(*bookWith(2), path);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("μόνο για ανάγνωση"))) << refused.error.toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

// A full disk and a read-only file system: the old file stays as it was, nothing
// else is left, and the message says what failed.
TEST(SafeSave, FullAndReadOnlyFileSystemsLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    SmallFileSystem fs(mountPoint, "64k");
    if (!fs.mounted())
        GTEST_SKIP() << fs.reason();
    const QString path = mountPoint + QStringLiteral("/book.xlsx");
    ASSERT_TRUE(saveXlsx(*bookWith(1), path).ok);
    const QByteArray before = readAll(path);

    const FileResult full = saveXlsx(*largeBook(), path);
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.error.contains(QStringLiteral("χώρος"))) << full.error.toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"book.xlsx"});

    ASSERT_TRUE(fs.makeReadOnly());
    const FileResult readOnly = saveXlsx(*bookWith(3), path);
    EXPECT_FALSE(readOnly.ok);
    EXPECT_TRUE(readOnly.error.contains(QStringLiteral("μόνο για ανάγνωση"))) << readOnly.error.toStdString();
    EXPECT_EQ(readAll(path), before);
}

// A save killed part-way leaves its note in the journal, unlocked, naming the
// temporary file beside the target: the next start removes that file. The note of
// a save still running (its lock held) and files that are no temporary file of the
// target stay.
TEST(SafeSave, TemporaryFilesOfADeadSaveAreRemovedAtTheNextStart)
{
    QTemporaryDir dir;
    // The journal of saves in progress in a folder of the test's own.
    const files::SaveOptions journal{dir.filePath(QStringLiteral("journal")), {}};
    QDir().mkpath(journal.journalFolder);
    const QString target = dir.filePath(QStringLiteral("book.xlsx"));
    const QString temporary = target + QStringLiteral(".Ab3xYz");
    const QString stranger = dir.filePath(QStringLiteral("other.xlsx.Ab3xYz"));
    writeFile(target, "old");
    writeFile(temporary, "half");
    writeFile(stranger, "not ours");
    auto note = [&](const QString& name, const QString& temp) {
        const QString notePath = QDir(journal.journalFolder).filePath(name);
        writeFile(notePath, QJsonDocument(QJsonObject{{"target", target}, {"temporary", temp}}).toJson());
        return notePath;
    };
    const QString dead = note(QStringLiteral("save-dead.json"), temporary);
    const QString foreign = note(QStringLiteral("save-foreign.json"), stranger);
    const QString running = note(QStringLiteral("save-running.json"), temporary);
    QFile held(running);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);

    EXPECT_EQ(files::removeStaleSaveFiles(journal.journalFolder), QStringList{QFileInfo(temporary).absoluteFilePath()});
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(stranger));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_EQ(readAll(target), QByteArray("old"));

    // A save that ends, well or not, leaves no note.
    held.close();
    QFile::remove(running);
    EXPECT_TRUE(saveXlsx(*bookWith(1), target, journal).ok);
    EXPECT_FALSE(saveXlsx(*bookWith(1), dir.filePath(QStringLiteral("none/book.xlsx")), journal).ok);
    EXPECT_TRUE(QDir(journal.journalFolder).entryList(QDir::Files).isEmpty());
}

}  // namespace workbook_save_test
