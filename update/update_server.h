#pragma once
// KUpdateServer: what the main program asks of the update program. It holds the
// caller's version, the address of the update-information file and the program's name
// as the caller gave them, and Check runs the update check in the process's one
// update window.

#include <QString>
#include <memory>

class frmDownload;

class KUpdateServer {
public:
    KUpdateServer();
    ~KUpdateServer();
    KUpdateServer(const KUpdateServer&) = delete;
    KUpdateServer& operator=(const KUpdateServer&) = delete;

    QString Major;
    QString Minor;
    QString Revision;
    QString Server;
    QString RemoteFile;
    bool FTP = false;
    QString AppName;

    // Runs the check and returns when it has ended; the window may stay open. False,
    // with nothing shown, when Major, Minor or Revision is not a 16-bit whole number.
    bool Check(bool SilentMode = false);

    // The update window of this process, made on first use.
    frmDownload& dialog();

private:
    std::unique_ptr<frmDownload> dialog_;
};
