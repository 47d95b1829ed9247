#include "platform/recovery/recovery_service.h"

#include "platform/threads/interface_wake_up.h"

#include "platform/files/safe_save.h"
#include "platform/recovery/background_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace recovery {
namespace {

const QString kLockExtension = QStringLiteral("lock");
const QString kDescriptionExtension = QStringLiteral("json");

QString defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.zarmeti");
    return QDir(base).filePath(QStringLiteral("recovery"));
}

QString newSessionName()
{
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

// The parts of a file name of the folder: session, then application and extension
// of a copy or description, or the lock's extension alone. Anything else (the
// temporary file of a write that never finished) gives no parts.
struct NameParts {
    QString session, application, extension;
};

std::optional<NameParts> partsOf(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9A-Za-z-]+)\\.(?:([a-z]+)\\.)?([a-z]+)$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    NameParts parts{m.captured(1), m.captured(2), m.captured(3)};
    const bool lock = parts.application.isEmpty();
    if (lock != (parts.extension == kLockExtension))
        return std::nullopt;
    return parts;
}

// The description of a copy of the document as it is now.
QByteArray descriptionText(const Description& description)
{
    QJsonObject meta;
    meta.insert(QStringLiteral("original"), description.originalPath);
    meta.insert(QStringLiteral("lost"), QJsonArray::fromStringList(description.lost));
    meta.insert(QStringLiteral("written"),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    return QJsonDocument(meta).toJson();
}

// Where a write puts a file first: beside it, under a name that no copy has (a later
// start removes such a file that a session left behind), its own to each write.
QString firstPlaceOf(const QString& path, std::uint64_t write)
{
    return path + QStringLiteral(".%1.part").arg(write);
}

// Renames over the target, which keeps its old content until then.
bool replaceBy(const QString& written, const QString& target)
{
    return std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()) == 0;
}

void readDescription(const QString& path, LeftCopy& copy)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject meta = QJsonDocument::fromJson(file.readAll()).object();
        copy.description.originalPath = meta.value(QStringLiteral("original")).toString();
        for (const QJsonValue note : meta.value(QStringLiteral("lost")).toArray())
            copy.description.lost << note.toString();
        copy.written = QDateTime::fromString(meta.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    }
    // Without a readable description the copy still counts; its file tells its age.
    if (!copy.written.isValid())
        copy.written = QFileInfo(copy.copyPath).lastModified().toUTC();
}

// Removes a write's copy and description, which did not or shall not take their places.
void removeWritten(const QString& copy, const QString& description)
{
    QFile::remove(copy);
    QFile::remove(description);
}

}  // namespace

Service::Service() : Service(defaultFolder()) {}

Service::Service(const QString& folder)
    : folder_(folder), session_(newSessionName()),
      wakeUp_(std::make_unique<threads::InterfaceWakeUp>([this] { takeFinishedWrites(); }))
{
    // Without an event loop to tell, outcomes are told by finishKeeping only.
    writer_ = std::make_unique<BackgroundWriter>(wakeUp_->waker());
}

Service::~Service()
{
    // Writes still going on are given up, and what they wrote goes with them.
    writer_.reset();
}

QString Service::path(const QString& session, const QString& rest) const
{
    return QDir(folder_).filePath(session + QLatin1Char('.') + rest);
}

void Service::setFolder(const QString& folder)
{
    for (auto& [id, write] : pending_) {
        write.cancelled = true;
        writer_->cancel(id);
    }
    release();
    ownLock_.reset();
    ownCopies_.clear();
    folder_ = folder.isEmpty() ? defaultFolder() : folder;
}

bool Service::holdOwnLock()
{
    if (ownLock_)
        return true;
    if (!QDir().mkpath(folder_))
        return false;
    // A name already taken (it cannot be, short of a clock gone back) gives way to another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto lock = std::make_unique<QLockFile>(path(session_, kLockExtension));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            ownLock_ = std::move(lock);
            return true;
        }
        session_ = newSessionName();
    }
    return false;
}

files::FileResult Service::startKeeping(const QString& application, const QString& extension,
                                        const Description& description, CopyJob job, CopyOutcome outcome)
{
    cancelKeeping(application);
    if (!holdOwnLock())
        return {false, QStringLiteral("Ο φάκελος των αντιγράφων ανάκτησης '%1' δεν μπορεί να γραφτεί.")
                           .arg(QDir::toNativeSeparators(folder_))};
    Pending write;
    write.application = application;
    write.copy = path(session_, application + QLatin1Char('.') + extension);
    write.description = path(session_, application + QLatin1Char('.') + kDescriptionExtension);
    write.writtenCopy = firstPlaceOf(write.copy, ++writesStarted_);
    write.writtenDescription = firstPlaceOf(write.description, writesStarted_);
    write.outcome = std::move(outcome);

    BackgroundWriter::Write work;
    work.run = [job = std::move(job), copy = write.writtenCopy, description = write.writtenDescription,
                text = descriptionText(description)](const std::atomic<bool>& cancel) {
        files::FileResult result = job(copy, cancel);
        if (!result.ok || cancel)
            return result;
        files::SaveOptions cancellable;
        cancellable.cancel = &cancel;
        return files::replaceFileSafely(description, text, cancellable);
    };
    work.discard = [copy = write.writtenCopy, description = write.writtenDescription] {
        removeWritten(copy, description);
    };
    pending_.emplace(writer_->start(std::move(work)), std::move(write));
    return {true, {}};
}

bool Service::isKeeping(const QString& application) const
{
    return std::any_of(pending_.begin(), pending_.end(), [&application](const auto& entry) {
        return entry.second.application == application && !entry.second.cancelled;
    });
}

void Service::finishKeeping(const QString& application)
{
    for (const auto& [id, write] : pending_)
        if (write.application == application && !write.cancelled)
            writer_->waitFor(id);
    takeFinishedWrites();
}

void Service::cancelKeeping(const QString& application)
{
    for (auto& [id, write] : pending_)
        if (write.application == application && !write.cancelled) {
            write.cancelled = true;
            writer_->cancel(id);
        }
}

files::FileResult Service::keepNow(const QString& application, const QString& extension,
                                   const Description& description, CopyJob job)
{
    // Told in finishKeeping, unless a later write of the application cancels this one meanwhile.
    auto outcome = std::make_shared<files::FileResult>(
        files::FileResult{false, QStringLiteral("Το αντίγραφο ανάκτησης δεν γράφτηκε.")});
    const files::FileResult started = startKeeping(application, extension, description, std::move(job),
                                                   [outcome](const files::FileResult& result) { *outcome = result; });
    if (!started.ok)
        return started;
    finishKeeping(application);
    return *outcome;
}

bool Service::keep(const QString& application, const QString& extension, const Description& description,
                   const std::function<bool(const QString&)>& write)
{
    return keepNow(application, extension, description,
                   [write](const QString& path, const std::atomic<bool>&) {
                       return files::FileResult{write(path), {}};
                   })
        .ok;
}

void Service::takeFinishedWrites()
{
    for (const BackgroundWriter::Done& done : writer_->collect()) {
        const auto found = pending_.find(done.id);
        if (found == pending_.end())
            continue;
        const Pending write = std::move(found->second);
        pending_.erase(found);
        if (done.cancelled || write.cancelled) {
            if (!done.cancelled)  // finished before it was cancelled: its files are still here
                removeWritten(write.writtenCopy, write.writtenDescription);
            releaseOwnLockWhenEmpty();
            continue;
        }
        const files::FileResult result = done.result.ok ? putInPlace(write) : done.result;
        releaseOwnLockWhenEmpty();
        // Last: what it does (a message box, the next copy) finds the service in order.
        if (write.outcome)
            write.outcome(result);
    }
}

// The written copy and then its description take the places of the kept ones.
files::FileResult Service::putInPlace(const Pending& write)
{
    if (!replaceBy(write.writtenCopy, write.copy)) {
        removeWritten(write.writtenCopy, write.writtenDescription);
        return {false, QStringLiteral("Το αντίγραφο ανάκτησης '%1' δεν μπήκε στη θέση του.")
                           .arg(QDir::toNativeSeparators(write.copy))};
    }
    ownCopies_[write.application] = write.copy;
    if (!replaceBy(write.writtenDescription, write.description)) {
        // The kept description tells of the copy before: without one, the copy is
        // still offered, by its file's age.
        QFile::remove(write.description);
        QFile::remove(write.writtenDescription);
        return {false, QStringLiteral("Η περιγραφή του αντιγράφου ανάκτησης '%1' δεν μπήκε στη θέση της.")
                           .arg(QDir::toNativeSeparators(write.description))};
    }
    return {true, {}};
}

void Service::drop(const QString& application)
{
    cancelKeeping(application);
    const auto found = ownCopies_.find(application);
    if (found == ownCopies_.end()) {
        releaseOwnLockWhenEmpty();
        return;
    }
    // The description goes first: a copy without one is still offered, a description
    // without its copy would not be.
    QFile::remove(path(session_, application + QLatin1Char('.') + kDescriptionExtension));
    QFile::remove(found->second);
    ownCopies_.erase(found);
    releaseOwnLockWhenEmpty();
}

void Service::setWriterHook(std::function<void(const std::atomic<bool>& cancel)> hook)
{
    writer_->setHandOverHook(std::move(hook));
}

void Service::releaseOwnLockWhenEmpty()
{
    // A write still going on, cancelled or not, has files of the session's name: the
    // lock stays until they are gone, so that a later start removes them after a crash.
    if (ownCopies_.empty() && pending_.empty())
        ownLock_.reset();  // unlocks and removes the lock file
}

QString Service::ownCopy(const QString& application) const
{
    const auto found = ownCopies_.find(application);
    return found == ownCopies_.end() ? QString() : found->second;
}

std::vector<LeftCopy> Service::claimLeftCopies()
{
    const QDir dir(folder_);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    std::set<QString> sessions;
    for (const QString& name : names)
        if (const auto parts = partsOf(name); parts && parts->session != session_)
            sessions.insert(parts->session);

    std::vector<LeftCopy> copies;
    for (const QString& session : sessions) {
        if (!claims_.count(session)) {
            auto lock = std::make_unique<QLockFile>(path(session, kLockExtension));
            // The kernel lock decides, not the process id in the file: a lock that no
            // live process holds is removed, whoever's id it names.
            lock->removeStaleLockFile();
            if (!lock->tryLock(0))
                continue;  // a running instance keeps these copies
            claims_[session] = std::move(lock);
        }
        bool any = false;
        for (const QString& name : names) {
            if (!name.contains(session))
                continue;
            const auto parts = partsOf(name);
            if (!parts) {
                QFile::remove(dir.filePath(name));  // a write the session never finished
                continue;
            }
            if (parts->session != session || parts->application.isEmpty() ||
                parts->extension == kDescriptionExtension)
                continue;
            LeftCopy copy;
            copy.session = session;
            copy.application = parts->application;
            copy.copyPath = dir.filePath(name);
            readDescription(path(session, parts->application + QLatin1Char('.') + kDescriptionExtension), copy);
            copies.push_back(copy);
            any = true;
        }
        if (!any) {
            // Nothing left to offer: stray descriptions and the lock go.
            for (const QString& name : names)
                if (const auto parts = partsOf(name); parts && parts->session == session && !parts->application.isEmpty())
                    QFile::remove(dir.filePath(name));
            releaseClaim(session);
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.written > b.written; });
    return copies;
}

void Service::remove(const LeftCopy& copy)
{
    if (!claims_.count(copy.session))
        return;  // not this instance's to delete
    QFile::remove(path(copy.session, copy.application + QLatin1Char('.') + kDescriptionExtension));
    QFile::remove(copy.copyPath);
    const QStringList rest = QDir(folder_).entryList({copy.session + QStringLiteral(".*.*")}, QDir::Files);
    if (rest.isEmpty())
        releaseClaim(copy.session);
}

void Service::releaseClaim(const QString& session)
{
    claims_.erase(session);  // unlocks and removes the lock file
}

void Service::release()
{
    claims_.clear();
}

}  // namespace recovery
