#include "platform/spreadsheet/recovery.h"

#include "platform/spreadsheet/workbook_files.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace workbook_app {
namespace {

constexpr int kDefaultIntervalMs = 60 * 1000;

}  // namespace

RecoveryKeeper::RecoveryKeeper(recovery::Service& service, QObject* parent)
    : QObject(parent), service_(service), timer_(new QTimer(this))
{
    timer_->setInterval(kDefaultIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { update(); });
}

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

bool RecoveryKeeper::update()
{
    if (!book_ || !book_->isModified()) {
        discard();
        return true;
    }
    if (haveCopy_ && copiedRevision_ == book_->revision())
        return true;
    recovery::Description description{book_->filePath(), {}};
    for (const QString& note : book_->lostOnLoad())
        description.lost << note;
    QString reason;
    const bool kept = service_.keep(kRecoveryApplication, QStringLiteral("xlsx"), description,
                                    [this, &reason](const QString& path) {
                                        const files::FileResult written = workbook::saveXlsx(*book_, path);
                                        reason = written.error;
                                        return written.ok;
                                    });
    if (!kept) {
        // Told before the handler runs: its message box lets the timer tick again.
        if (!std::exchange(failureTold_, true) && failureHandler_)
            failureHandler_(reason);
        return false;
    }
    failureTold_ = false;
    haveCopy_ = true;
    copiedRevision_ = book_->revision();
    return true;
}

void RecoveryKeeper::discard()
{
    service_.drop(kRecoveryApplication);
    haveCopy_ = false;
}

}  // namespace workbook_app
