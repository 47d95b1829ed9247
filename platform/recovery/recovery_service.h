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

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLockFile;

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

    // Writes this session's copy of an application's document ("workbook",
    // "drawing"): `write` writes the copy to the path it is given, in one step; the
    // description follows, also in one step. False when either could not be written.
    bool keep(const QString& application, const QString& extension, const Description& description,
              const std::function<bool(const QString& path)>& write);
    // Removes this session's copy of the application.
    void drop(const QString& application);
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
    bool holdOwnLock();
    void releaseOwnLockWhenEmpty();
    void releaseClaim(const QString& session);
    QString path(const QString& session, const QString& rest) const;

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> ownLock_;
    std::map<QString, QString> ownCopies_;  // application -> copy path
    std::map<QString, std::unique_ptr<QLockFile>> claims_;
};

}  // namespace recovery
