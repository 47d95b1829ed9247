#pragma once
// Recovery copies of unsaved work.
//
// While the program runs, a copy of the open workbook is written every interval
// when it has unsaved changes that the last copy does not hold. A copy is named by
// the process id of the run that wrote it; a run that ends normally removes its
// copy, so a copy whose run is no longer alive was left by a crash and is offered
// at the next start.

#include "platform/spreadsheet/workbook.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <vector>

class QTimer;

namespace workbook_app {

struct RecoveryCopy {
    QString copyPath;      // the .xlsx copy
    QString originalPath;  // where the workbook came from; "" for a new one
    // What the original file held that the workbook could not keep: the recovered
    // work must then go to a new name, as the workbook it was copied from would.
    std::vector<QString> lostOnLoad;
    QDateTime written;
    qint64 pid = 0;
};

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    explicit RecoveryKeeper(QObject* parent = nullptr);

    // Default: the "recovery" folder in the program's local data folder.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }
    void setIntervalMs(int ms);

    // The workbook to keep (nullptr: none); the timer runs while there is one.
    void watch(workbook::Workbook* book);
    // Writes a copy when the workbook has unsaved changes the last copy lacks;
    // removes this run's copy when there is nothing unsaved. False when a copy
    // could not be written.
    bool update();
    // Removes this run's copy.
    void discard();
    QString ownCopyPath() const;

    // Copies left by runs that are no longer alive, newest first.
    std::vector<RecoveryCopy> orphans() const;
    static void remove(const RecoveryCopy& copy);

private:
    QString metaPathFor(qint64 pid) const;
    QString copyPathFor(qint64 pid) const;

    QString folder_;
    QTimer* timer_;
    workbook::Workbook* book_ = nullptr;
    std::uint64_t copiedRevision_ = 0;
    bool haveCopy_ = false;
};

}  // namespace workbook_app
