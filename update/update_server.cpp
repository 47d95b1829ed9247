/*
 * Turns the caller's version texts into numbers and hands them, with the other settings, to an
 * update window that is made once and reused.
 */
#include "update/update_server.h"

#include <optional>

#include "update/download_dialog.h"

namespace {

std::optional<qint16> versionNumber(const QString& text)
{
    bool ok = false;
    const short value = text.trimmed().toShort(&ok);
    return ok ? std::optional<qint16>(value) : std::nullopt;
}

}  // namespace

KUpdateServer::KUpdateServer() = default;

// Defined here, where frmDownload is a complete type, as the unique_ptr needs to delete it.
KUpdateServer::~KUpdateServer() = default;

frmDownload& KUpdateServer::dialog()
{
    if (!dialog_)
        dialog_ = std::make_unique<frmDownload>();
    return *dialog_;
}

bool KUpdateServer::Check(bool SilentMode)
{
    const auto major = versionNumber(Major);
    const auto minor = versionNumber(Minor);
    const auto revision = versionNumber(Revision);
    // Checked before dialog() is called, so a bad number creates no window.
    if (!major || !minor || !revision)
        return false;
    frmDownload& window = dialog();
    window.iMajor = *major;
    window.iMinor = *minor;
    window.iRevision = *revision;
    window.sServer = Server;
    window.sRemoteFile = RemoteFile;
    window.bFTP = FTP;
    window.sAppName = AppName;
    window.Download(SilentMode);
    return true;
}
