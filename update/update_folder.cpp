#include "update/update_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace update_folder {

namespace {

// More copies than this in one private folder means something else is wrong.
constexpr int kMaximumCopies = 1000;

}  // namespace

std::unique_ptr<QTemporaryDir> makePrivateFolder()
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kupdate-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    // QTemporaryDir creates the folder for its owner only (mkdtemp); say so explicitly.
    QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString GetFreeUpdateFileName(const QString& folder)
{
    for (int i = 0; i < kMaximumCopies; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("update%1.ini").arg(i));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(path))
            return {};  // not a name in use but a folder that refuses the file
    }
    return {};
}

}  // namespace update_folder
