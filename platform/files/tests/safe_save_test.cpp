// The safe save as a killed program leaves it: the temporary file beside the target is
// named in the journal before it exists, and the next start removes it.

#include "platform/files/safe_save.h"
#include "testing/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace safe_save_test {

using namespace files;

namespace {

using testing_support::readAll;
using testing_support::writeFile;

QStringList notesIn(const QString& folder) { return QDir(folder).entryList({"save-*.json"}, QDir::Files); }

}  // namespace

// A child process saves and is stopped at the rename, its temporary file whole; while
// it lives its note is left alone. Killed there, it leaves the temporary file, which
// the next start removes with the note: the old file stays as it was.
TEST(SafeSave, AKillAtTheRenameLeavesNothingAfterTheNextStart)
{
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal");
    for (const char* name : {"plan.dxf", "book.xlsx"}) {
        const QString folder = dir.filePath(QStringLiteral("work-") + name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(name);
        writeFile(target, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const SaveOptions stopAtTheRename{journal, [](const QString&) { ::raise(SIGSTOP); }};
            const bool ok = replaceFileSafely(target, QByteArray(64 * 1024, 'n'), stopAtTheRename).ok;
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << name;

        const QStringList beside = QDir(folder).entryList({QString(name) + ".*"}, QDir::Files);
        ASSERT_EQ(beside.size(), 1) << beside.join(' ').toStdString();
        const QString temporary = QDir(folder).filePath(beside[0]);
        EXPECT_EQ(temporary.size(), target.size() + 7);
        EXPECT_EQ(readAll(temporary).size(), 64 * 1024);
        const QStringList notes = notesIn(journal);
        ASSERT_EQ(notes.size(), 1);
        const QJsonObject note = QJsonDocument::fromJson(readAll(QDir(journal).filePath(notes[0]))).object();
        EXPECT_EQ(note.value("temporary").toString(), temporary);
        EXPECT_EQ(note.value("target").toString(), target);
        EXPECT_TRUE(removeStaleSaveFiles(journal).isEmpty()) << "the save is still running";
        EXPECT_TRUE(QFileInfo::exists(temporary));

        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(removeStaleSaveFiles(journal), QStringList{temporary});
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join('|'), name);
        EXPECT_EQ(readAll(target), "old");
        EXPECT_TRUE(notesIn(journal).isEmpty());
    }
}

// A note of the older version names no temporary file: the note goes, nothing else.
TEST(SafeSave, NotesWithoutATemporaryFileAreRemovedAlone)
{
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal");
    ASSERT_TRUE(QDir().mkpath(journal));
    const QString target = dir.filePath("plan.dxf");
    writeFile(target, "old");
    writeFile(dir.filePath("plan.dxf.backup"), "the user's");
    writeFile(QDir(journal).filePath("save-old.json"),
              QJsonDocument(QJsonObject{{"target", target}, {"temporary", ""}}).toJson());
    EXPECT_TRUE(removeStaleSaveFiles(journal).isEmpty());
    EXPECT_TRUE(notesIn(journal).isEmpty());
    EXPECT_EQ(readAll(dir.filePath("plan.dxf.backup")), "the user's");
}

// A new file gets the user's usual permissions (0666 less the umask), as the
// temporary file it was made from is created with them.
TEST(SafeSave, ANewFileGetsTheUsersPermissions)
{
    QTemporaryDir dir;
    const SaveOptions journal{dir.filePath("journal"), {}};
    const QString fresh = dir.filePath("fresh.dxf");
    const mode_t previous = ::umask(027);
    const bool saved = replaceFileSafely(fresh, "new", journal).ok;
    ::umask(previous);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join('|'), "fresh.dxf");
}

// Without a note in the journal a killed save would leave a temporary file nothing
// finds again: when the journal folder cannot be made the save is refused, names
// that folder, and leaves the target and its folder as they were.
TEST(SafeSave, ASaveWithoutItsJournalIsRefused)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("not-a-folder");
    writeFile(blocker, "a file where the journal's parent should be");
    const SaveOptions unwritable{blocker + "/journal", {}};
    const QString target = dir.filePath("plan.dxf");
    writeFile(target, "old");
    const FileResult refused = replaceFileSafely(target, "new", unwritable);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(unwritable.journalFolder)) << refused.error.toStdString();
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join('|'), "not-a-folder|plan.dxf");
}

// A save given up (its cancel flag set from another thread) before it starts, or once
// its temporary file is whole, is refused: the target stays as it was, and neither the
// temporary file nor the note of the save is left.
TEST(SafeSave, ASaveGivenUpLeavesTheTargetAndNothingElse)
{
    for (const bool atTheRename : {false, true}) {
        SCOPED_TRACE(atTheRename ? "given up at the rename" : "given up before");
        QTemporaryDir dir;
        const QString target = dir.filePath("copy.dxf");
        writeFile(target, "old");
        std::atomic<bool> cancel{!atTheRename};
        SaveOptions options{dir.filePath("journal"), {}};
        options.cancel = &cancel;
        if (atTheRename)
            options.beforeRename = [&cancel](const QString&) { cancel = true; };
        EXPECT_FALSE(replaceFileSafely(target, QByteArray(5 << 20, 'x'), options).ok);
        EXPECT_EQ(readAll(target), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join('|'), "copy.dxf");
        EXPECT_TRUE(notesIn(options.journalFolder).isEmpty());
    }
}

}  // namespace safe_save_test
