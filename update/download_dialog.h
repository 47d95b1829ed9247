#pragma once
// frmDownload: the update program's window. It shows the running version and the
// address it asks, downloads the update-information file, and says whether a newer
// version is offered, with a link to the page that offers it, or why the check
// failed. In silent mode it appears only when a newer version is found.

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QColor;
class QLabel;
class QLineEdit;
class cConnection;
class cRemoteFile;

class frmDownload : public QDialog {
    Q_OBJECT

public:
    // The update-information file is a few lines; anything larger is not one.
    static constexpr qint64 kMaximumInfoFileSize = 64 * 1024;
    // ... and comes in well within this time, however slowly the server sends it.
    static constexpr int kInfoFileTimeLimitMs = 60000;

    explicit frmDownload(QWidget* parent = nullptr);
    ~frmDownload() override;

    // Set by KUpdateServer::Check before Download.
    qint16 iMajor = 0;
    qint16 iMinor = 0;
    qint16 iRevision = 0;
    QString sServer;
    QString sRemoteFile;
    QString sAppName;
    bool bFTP = false;

    // Runs the whole check; returns when it has ended. The window may stay open.
    void Download(bool SilentMode);
    bool IsNewerVersion() const;
    void ShowDialog();

    // What the link opens through; tests put their own here.
    using LinkOpener = std::function<bool(const QUrl&)>;
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    // How long the download may stay silent (milliseconds).
    void setTransferTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // How long the whole download may take (milliseconds).
    void setTransferTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    // A folder of the caller's for the local copy; by default each check makes its own
    // private folder and removes it at the end.
    void setCopyFolder(const QString& folder) { copyFolder_ = folder; }

    QString version() const { return version_; }
    QString infoLink() const { return infoLink_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onStatusChanged(int NewStatus, const QString& sOptionalInfo);
    void buildControls();
    void showResult(bool newer);
    void showOutcome(const QString& result, const QColor& colour, const QString& detail);
    void failCheck(const QString& description);
    void removeLocalCopy();
    void unload();
    void lblOk_Click();
    void lblCancel_Click();

    QLabel* lblAppName_ = nullptr;
    QLabel* lblHave_ = nullptr;
    QLabel* lblWait1_ = nullptr;
    QLabel* lblWait2_ = nullptr;
    QLineEdit* txtSource_ = nullptr;
    QLabel* lblResult_ = nullptr;
    QLabel* lblNew_ = nullptr;
    QLabel* lblOk_ = nullptr;
    QLabel* lblCancel_ = nullptr;

    std::unique_ptr<cConnection> cCon;
    std::unique_ptr<cRemoteFile> cRemFile;
    LinkOpener opener_;
    int timeoutMs_;
    int timeLimitMs_ = kInfoFileTimeLimitMs;
    QString copyFolder_;
    bool silent_ = false;
    bool error_ = false;
    bool downloading_ = false;
    bool closedByUser_ = false;
    QString version_;
    QString infoLink_;
    QString localCopy_;
};
