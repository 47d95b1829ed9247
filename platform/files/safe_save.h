#pragma once
// Replacing a user's file with new content without ever leaving it half written.
// The drawing's and the workbook's saves both go through here.
//
// The content goes to a temporary file beside the target, named after it
// ("<target>.XXXXXX"), which is renamed over the target only once it is complete on
// disk: a symbolic link keeps pointing at its file, which gets the new content; the
// file keeps its permissions; a write-protected file is refused, also for an
// administrator whom the system would let write it. Each failure is told in the
// user's words (a full disk, no permission, a read-only file system), as
// write_failure.h finds it.
//
// While a save runs, a note of it stands in a journal folder, locked by the saving
// program; it names the temporary file before that file is made. A program killed
// during a save leaves its note unlocked; the next start removes the temporary file
// the note names. A save whose note cannot be written (the journal folder cannot be
// made, a full disk) is refused with a message rather than leave a temporary file
// that nothing would find.

#include "platform/files/file_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace files {

// The journal of saves in progress: "saving" in the program's local data folder.
QString defaultSaveJournalFolder();

// How one save is made.
struct SaveOptions {
    // Where the note of the save stands while it runs.
    QString journalFolder = defaultSaveJournalFolder();
    // For tests: called with the temporary file's path when it is complete, just before
    // it is renamed over the target (a test stops or kills the saving process there).
    std::function<void(const QString& temporary)> beforeRename;
    // Set from another thread to give up the save (the program no longer needs the
    // file): looked at between pieces of the write and just before the rename. A save
    // given up leaves the target as it was and no temporary file.
    const std::atomic<bool>* cancel = nullptr;
};

FileResult replaceFileSafely(const QString& path, const QByteArray& bytes, const SaveOptions& options = {});

// Removes the temporary files of saves whose program ended before they finished, and
// their notes in the journal folder; returns the files removed. Notes of saves still
// running are left.
QStringList removeStaleSaveFiles(const QString& journalFolder = defaultSaveJournalFolder());

}  // namespace files
