#pragma once
// Recovery copies of unsaved documents: one service for the embedded workbook and
// drawing applications.
//
// Every start of the program is a session with a name of its own (time, process id
// and a random part), so that a new run that happens to get the process id of a
// crashed one never takes the crashed run's copies for its own. While a session
// keeps copies it holds a lock file for them (QLockFile, whose kernel lock ends with
// the process). At a later start a copy is offered only when no live instance holds
// its session's lock, and it is deleted only after the user has chosen what to do
// with it.
//
// The folder holds, per session:
//   <session>.lock                 the session's lock, held while it keeps copies
//   <session>.<application>.<ext>  the copy of one application's document
//   <session>.<application>.json   its description, written after the copy
//
// Copies are written off the interface thread (background_writer.h), each first to
// files of its own beside the copy, which take the place of the copy and its
// description on the interface thread once both are whole. The service's own state
// (its copies, its locks) is the interface thread's alone.

#include "platform/files/file_result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLockFile;

namespace threads {
class InterfaceWakeUp;
}

namespace recovery {

// What an application keeps beside its copy.
struct Description {
    QString originalPath;  // the document's file; "" for a document never saved
    QStringList lost;      // what that file held that the document could not keep
};

// A copy that a session which no longer runs left behind.
struct LeftCopy {
    QString session;
    QString application;
    QString copyPath;
    Description description;
    QDateTime written;  // UTC
};

class BackgroundWriter;

// Writes a document's copy to the path it is given, in one step (a temporary renamed
// over it), on the writer thread; looks at `cancel` within long work and gives up when
// it is set. It owns what it writes: a snapshot or a copy taken when it was made.
using CopyJob = std::function<files::FileResult(const QString& path, const std::atomic<bool>& cancel)>;
// What became of a copy, told on the interface thread.
using CopyOutcome = std::function<void(const files::FileResult& result)>;

class Service {
public:
    // Default folder: "recovery" in the program's local data folder.
    Service();
    explicit Service(const QString& folder);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Another folder (tests); lets go of the locks held in the old one, keeping the files.
    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }

    // Starts writing this session's copy of an application's document ("workbook",
    // "drawing") on the writer thread; a write of the application's copy still going
    // on is cancelled. The copy kept so far stays until the new copy and its
    // description are both whole. `outcome` is told on this thread, from its event
    // loop (or in finishKeeping), and never for a write that was cancelled. Not ok,
    // with nothing started, when the folder cannot be used.
    files::FileResult startKeeping(const QString& application, const QString& extension, const Description& description,
                      CopyJob job, CopyOutcome outcome);
    // A write of the application's copy was started and its outcome is not told yet.
    bool isKeeping(const QString& application) const;
    // Waits for the application's write and tells its outcome now.
    void finishKeeping(const QString& application);
    // Cancels the application's write without waiting for it; the copy kept so far stays.
    void cancelKeeping(const QString& application);
    // Writes the copy and waits for it; the outcome.
    files::FileResult keepNow(const QString& application, const QString& extension, const Description& description,
                              CopyJob job);
    // The same with a write that tells only whether it succeeded; it runs on the
    // writer thread while this thread waits.
    bool keep(const QString& application, const QString& extension, const Description& description,
              const std::function<bool(const QString& path)>& write);
    // Removes this session's copy of the application. A write of it still going on is
    // cancelled without waiting for it, and leaves nothing behind.
    void drop(const QString& application);
    // For tests: called on the writer thread when a copy and its description are
    // written, before they take the place of the kept ones (background_writer.h).
    void setWriterHook(std::function<void(const std::atomic<bool>& cancel)> hook);
    // This session's copy of the application; "" when it keeps none.
    QString ownCopy(const QString& application) const;

    // The copies that sessions no longer running left behind, newest first. Their
    // sessions stay claimed by this instance until release(), so that another
    // instance starting meanwhile does not offer them as well.
    std::vector<LeftCopy> claimLeftCopies();
    // Deletes a left copy once the user has chosen to open or to delete it.
    void remove(const LeftCopy& copy);
    // Lets go of the claimed sessions; the copies not removed wait for a later start.
    void release();

private:
    // A write started and not yet collected from the writer thread.
    struct Pending {
        QString application;
        QString copy, description;                // where the kept copy and description stand
        QString writtenCopy, writtenDescription;  // where the write puts them first
        CopyOutcome outcome;
        bool cancelled = false;
    };
    void takeFinishedWrites();
    files::FileResult putInPlace(const Pending& write);
    bool holdOwnLock();
    void releaseOwnLockWhenEmpty();
    void releaseClaim(const QString& session);
    QString path(const QString& session, const QString& rest) const;

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> ownLock_;
    std::map<QString, QString> ownCopies_;  // application -> copy path
    std::map<QString, std::unique_ptr<QLockFile>> claims_;
    std::map<std::uint64_t, Pending> pending_;  // by the writer's id
    std::uint64_t writesStarted_ = 0;
    // The writer thread's word that writes ended.
    std::unique_ptr<threads::InterfaceWakeUp> wakeUp_;
    std::unique_ptr<BackgroundWriter> writer_;  // after the receiver: it goes first
};

}  // namespace recovery
