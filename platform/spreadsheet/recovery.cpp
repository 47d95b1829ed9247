/*
 * Compares the watched workbook's revision with that of the last recorded copy and, when they
 * differ, takes a snapshot of its content and hands it to the recovery service with a description.
 * The timer goes through startCopy(), which returns at once, and update() waits for the result.
 * Both routes end in took(), which records the copied revision or reports the failure. A workbook
 * without changes goes to discard() instead.
 */
#include "platform/spreadsheet/recovery.h"

#include "platform/spreadsheet/workbook_files.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace workbook_app {
namespace {

constexpr int kDefaultIntervalMs = 60 * 1000;

// Writes, off the interface thread, a copy of the workbook's content taken on this
// thread, so that the workbook goes on changing meanwhile.
recovery::CopyJob writing(std::shared_ptr<const workbook::Workbook> copy)
{
    files::SaveOptions options;  // made here: it reads the program's folders
    return [copy, options](const QString& path, const std::atomic<bool>& cancel) {
        // The captured options are const in here and the cancel flag belongs to this one call, so
        // its address goes into a local copy.
        files::SaveOptions cancellable = options;
        cancellable.cancel = &cancel;
        return workbook::saveXlsx(*copy, path, cancellable);
    };
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(recovery::Service& service, QObject* parent)
    : QObject(parent), service_(service), timer_(new QTimer(this))
{
    timer_->setInterval(kDefaultIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { startCopy(); });
}

RecoveryKeeper::~RecoveryKeeper() { service_.cancelKeeping(kRecoveryApplication); }

// A zero interval would make the timer fire on each pass of the event loop, so 0 and negative
// values become 1.
void RecoveryKeeper::setIntervalMs(int ms) { timer_->setInterval(std::max(ms, 1)); }

QString RecoveryKeeper::ownCopyPath() const { return service_.ownCopy(kRecoveryApplication); }

void RecoveryKeeper::watch(workbook::Workbook* book)
{
    discard();
    book_ = book;
    copiedRevision_ = 0;
    if (book_)
        timer_->start();
    else
        timer_->stop();
}

// Needs a workbook: both callers test book_ before they come here.
recovery::Description RecoveryKeeper::description() const
{
    recovery::Description description{book_->filePath(), {}};
    for (const QString& note : book_->lostOnLoad())
        description.lost << note;
    return description;
}

bool RecoveryKeeper::update()
{
    if (!book_ || !book_->isModified()) {
        discard();
        return true;
    }
    const std::uint64_t revision = book_->revision();
    if (service_.isKeeping(kRecoveryApplication) && writingRevision_ == revision)
        service_.finishKeeping(kRecoveryApplication);
    // Also true when took() has recorded the copy just waited for; if that one failed, another is
    // tried below.
    if (haveCopy_ && copiedRevision_ == revision)
        return true;
    writingRevision_ = revision;
    const std::shared_ptr<const workbook::Workbook> copy = book_->copyForWriting();
    return took(service_.keepNow(kRecoveryApplication, QStringLiteral("xlsx"), description(), writing(copy)),
                revision);
}

void RecoveryKeeper::startCopy()
{
    if (!book_ || !book_->isModified()) {
        discard();
        return;
    }
    const std::uint64_t revision = book_->revision();
    // A copy of an older revision is left to finish. If revision 7 is being written when the
    // workbook reaches 9, this tick does nothing, and a tick after 7 is recorded starts a copy of
    // 9.
    if ((haveCopy_ && copiedRevision_ == revision) || service_.isKeeping(kRecoveryApplication))
        return;
    writingRevision_ = revision;
    copyBeingWritten_ = book_->copyForWriting();
    const files::FileResult started =
        service_.startKeeping(kRecoveryApplication, QStringLiteral("xlsx"), description(), writing(copyBeingWritten_),
                              [this, revision](const files::FileResult& written) {
                                  copyBeingWritten_.reset();
                                  took(written, revision);
                              });
    if (!started.ok) {
        copyBeingWritten_.reset();
        took(started, revision);
    }
}

bool RecoveryKeeper::took(const files::FileResult& written, std::uint64_t revision)
{
    if (!written.ok) {
        // Told before the handler runs: its message box lets the timer tick again.
        if (!std::exchange(failureTold_, true) && failureHandler_)
            failureHandler_(written.error);
        return false;
    }
    failureTold_ = false;
    haveCopy_ = true;
    copiedRevision_ = revision;
    return true;
}

void RecoveryKeeper::discard()
{
    service_.drop(kRecoveryApplication);
    copyBeingWritten_.reset();
    // copiedRevision_ may keep its old value, since it is read only together with haveCopy_.
    haveCopy_ = false;
}

}  // namespace workbook_app
