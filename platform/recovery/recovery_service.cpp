#include "platform/recovery/recovery_service.h"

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
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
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

bool writeDescription(const QString& path, const Description& description)
{
    QJsonObject meta;
    meta.insert(QStringLiteral("original"), description.originalPath);
    meta.insert(QStringLiteral("lost"), QJsonArray::fromStringList(description.lost));
    meta.insert(QStringLiteral("written"),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(meta).toJson();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

}  // namespace

Service::Service() : Service(defaultFolder()) {}

Service::Service(const QString& folder) : folder_(folder), session_(newSessionName()) {}

Service::~Service() = default;

QString Service::path(const QString& session, const QString& rest) const
{
    return QDir(folder_).filePath(session + QLatin1Char('.') + rest);
}

void Service::setFolder(const QString& folder)
{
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

bool Service::keep(const QString& application, const QString& extension, const Description& description,
                   const std::function<bool(const QString&)>& write)
{
    if (!holdOwnLock())
        return false;
    const QString copy = path(session_, application + QLatin1Char('.') + extension);
    if (!write(copy)) {
        releaseOwnLockWhenEmpty();
        return false;
    }
    ownCopies_[application] = copy;
    return writeDescription(path(session_, application + QLatin1Char('.') + kDescriptionExtension), description);
}

void Service::drop(const QString& application)
{
    const auto found = ownCopies_.find(application);
    if (found == ownCopies_.end())
        return;
    // The description goes first: a copy without one is still offered, a description
    // without its copy would not be.
    QFile::remove(path(session_, application + QLatin1Char('.') + kDescriptionExtension));
    QFile::remove(found->second);
    ownCopies_.erase(found);
    releaseOwnLockWhenEmpty();
}

void Service::releaseOwnLockWhenEmpty()
{
    if (ownCopies_.empty())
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
