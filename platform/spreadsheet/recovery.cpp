#include "platform/spreadsheet/recovery.h"

#include "platform/spreadsheet/workbook_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace workbook_app {
namespace {

constexpr int kDefaultIntervalMs = 60 * 1000;

bool processAlive(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(QObject* parent)
    : QObject(parent),
      folder_(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                  .filePath(QStringLiteral("recovery"))),
      timer_(new QTimer(this))
{
    timer_->setInterval(kDefaultIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { update(); });
}

void RecoveryKeeper::setIntervalMs(int ms) { timer_->setInterval(std::max(ms, 1)); }

QString RecoveryKeeper::copyPathFor(qint64 pid) const
{
    return QDir(folder_).filePath(QStringLiteral("recovery-%1.xlsx").arg(pid));
}

QString RecoveryKeeper::metaPathFor(qint64 pid) const
{
    return QDir(folder_).filePath(QStringLiteral("recovery-%1.json").arg(pid));
}

QString RecoveryKeeper::ownCopyPath() const { return copyPathFor(QCoreApplication::applicationPid()); }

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
    if (!QDir().mkpath(folder_))
        return false;
    const qint64 pid = QCoreApplication::applicationPid();
    if (!workbook::saveXlsx(*book_, copyPathFor(pid)).ok)
        return false;
    QJsonObject meta;
    meta.insert(QStringLiteral("original"), book_->filePath());
    QJsonArray lost;
    for (const QString& note : book_->lostOnLoad())
        lost.append(note);
    meta.insert(QStringLiteral("lost"), lost);
    meta.insert(QStringLiteral("written"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    QFile file(metaPathFor(pid));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(meta).toJson());
    haveCopy_ = true;
    copiedRevision_ = book_->revision();
    return true;
}

void RecoveryKeeper::discard()
{
    const qint64 pid = QCoreApplication::applicationPid();
    QFile::remove(copyPathFor(pid));
    QFile::remove(metaPathFor(pid));
    haveCopy_ = false;
}

std::vector<RecoveryCopy> RecoveryKeeper::orphans() const
{
    std::vector<RecoveryCopy> found;
    const qint64 own = QCoreApplication::applicationPid();
    const QStringList names = QDir(folder_).entryList({QStringLiteral("recovery-*.xlsx")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.mid(9, name.size() - 9 - 5).toLongLong(&ok);
        if (!ok || (pid == own ? haveCopy_ : processAlive(pid)))
            continue;
        RecoveryCopy copy;
        copy.pid = pid;
        copy.copyPath = copyPathFor(pid);
        QFile file(metaPathFor(pid));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject meta = QJsonDocument::fromJson(file.readAll()).object();
            copy.originalPath = meta.value(QStringLiteral("original")).toString();
            for (const QJsonValue note : meta.value(QStringLiteral("lost")).toArray())
                copy.lostOnLoad.push_back(note.toString());
            copy.written = QDateTime::fromString(meta.value(QStringLiteral("written")).toString(), Qt::ISODate);
        }
        if (!copy.written.isValid())
            copy.written = QFileInfo(copy.copyPath).lastModified();
        found.push_back(copy);
    }
    std::sort(found.begin(), found.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    return found;
}

void RecoveryKeeper::remove(const RecoveryCopy& copy)
{
    QFile::remove(copy.copyPath);
    QFile::remove(QFileInfo(copy.copyPath).absoluteDir().filePath(
        QStringLiteral("recovery-%1.json").arg(copy.pid)));
}

}  // namespace workbook_app
