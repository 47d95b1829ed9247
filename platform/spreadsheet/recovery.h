#pragma once
// Recovery copies of the open workbook, kept through the recovery service it is given.
//
// While the program runs, a copy of the open workbook is written every interval
// when it has unsaved changes that the last copy does not hold; the copy goes when
// nothing is left unsaved. The copy is written off the interface thread from a copy
// of the workbook's content taken when it starts. A copy left by a run that ended
// without removing it is offered at the next start (see embedded_applications).

#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace workbook_app {

// The name under which the service keeps the workbook's copies.
inline const QString kRecoveryApplication = QStringLiteral("workbook");

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // The service outlives the keeper.
    explicit RecoveryKeeper(recovery::Service& service, QObject* parent = nullptr);
    // A copy still being written is given up; the copy kept so far stays.
    ~RecoveryKeeper() override;

    // The recovery service's folder, which the drawing's copies share.
    void setFolder(const QString& folder) { service_.setFolder(folder); }
    QString folder() const { return service_.folder(); }
    void setIntervalMs(int ms);

    // The workbook to keep (nullptr: none); the timer runs while there is one.
    void watch(workbook::Workbook* book);
    // Writes a copy when the workbook has unsaved changes the last copy lacks, and
    // waits for it (a copy of the same changes being written is waited for, an older
    // one given up); removes this run's copy when there is nothing unsaved. False
    // when a copy could not be written.
    bool update();
    // The same without waiting, as the timer does: the copy is written off the
    // interface thread; none starts while one is being written.
    void startCopy();
    // Told why, once, when a copy cannot be written (the timer's tries included);
    // told again only after a copy was written in between.
    void setFailureHandler(std::function<void(const QString& reason)> handler) { failureHandler_ = std::move(handler); }
    // Removes this run's copy.
    void discard();
    // This run's copy; "" while there is none.
    QString ownCopyPath() const;

private:
    recovery::Description description() const;
    // The outcome of a copy of the workbook at that revision; false when it failed.
    bool took(const files::FileResult& written, std::uint64_t revision);

    recovery::Service& service_;
    QTimer* timer_;
    workbook::Workbook* book_ = nullptr;
    std::uint64_t copiedRevision_ = 0;
    std::uint64_t writingRevision_ = 0;  // of the copy being written
    // The content that copy is written from. It is let go here, on the interface
    // thread: memory of this thread's that another thread frees makes this thread's
    // next copy several times slower to take (the allocator's caches are per thread).
    std::shared_ptr<const workbook::Workbook> copyBeingWritten_;
    bool haveCopy_ = false;
    bool failureTold_ = false;
    std::function<void(const QString& reason)> failureHandler_;
};

}  // namespace workbook_app
