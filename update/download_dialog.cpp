#include "update/download_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "controls/common/twips.h"
#include "update/connection.h"
#include "update/connection_status.h"
#include "update/ini_reader.h"
#include "update/remote_file.h"
#include "update/update_folder.h"
#include "update/version_check.h"

namespace {

const QColor kOrange(0xFF, 0x80, 0x00);
const QColor kLightOrange(0xFF, 0xE0, 0xC0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kLinkBlue(0x00, 0x00, 0xC0);
const QColor kRed(0xFF, 0x00, 0x00);

const QString kHaveText = QStringLiteral("Έχετε την έκδοση ");
const QString kNewText = QStringLiteral("Η νεότερη διαθέσιμη έκδοση είναι η ");

// A label that acts as a link: hand cursor, underlined, and a click action.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
        QLabel::mouseReleaseEvent(event);
    }
};

int px(double twipValue) { return twips::toPixels(twipValue); }

// The space the window keeps free at either side of its texts.
constexpr int kMarginTwips = 105;

// Shows text on one line, cut short with "…" where it would be wider than `width`.
void setElidedText(QLabel* label, const QString& text, int width)
{
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

// A text that starts at the label's left edge and may reach the window's right margin.
void setTextToTheRightMargin(QLabel* label, const QString& text)
{
    const QWidget* window = label->parentWidget();
    setElidedText(label, text, window->width() - px(kMarginTwips) - label->x());
    label->adjustSize();
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// A band of colour behind the texts.
QLabel* addBand(QWidget* parent, const char* name, const QColor& colour, QRect twipRect)
{
    auto* band = new QLabel(parent);
    band->setObjectName(QLatin1String(name));
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, colour);
    band->setPalette(palette);
    band->setGeometry(px(twipRect.x()), px(twipRect.y()), px(twipRect.width()), px(twipRect.height()));
    return band;
}

// A label at a place in twips; without a width it takes the size of its text.
template <typename Label = QLabel>
Label* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 0, int height = 0)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QLatin1String(name));
    // Texts come from the caller and from the server: shown as they stand, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(px(left), px(top));
    if (width > 0)
        label->resize(px(width), std::max(px(height), label->sizeHint().height()));
    else
        label->adjustSize();
    return label;
}

// The program's picture: a globe with an arrow that points down to this machine.
QPixmap programPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(size * 0.06, size * 0.06, size * 0.7, size * 0.7);
    QRadialGradient shade(globe.center() - QPointF(size * 0.1, size * 0.1), size * 0.45);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, kLightOrange);
    p.setBrush(shade);
    p.setPen(QPen(kOrange, size * 0.03));
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOrange, size * 0.015));
    p.drawEllipse(globe.adjusted(globe.width() * 0.3, 0, -globe.width() * 0.3, 0));
    p.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    QPainterPath arrow;
    const double x = size * 0.72, top = size * 0.42, w = size * 0.22;
    arrow.moveTo(x - w * 0.3, top);
    arrow.lineTo(x + w * 0.3, top);
    arrow.lineTo(x + w * 0.3, top + w * 0.9);
    arrow.lineTo(x + w * 0.7, top + w * 0.9);
    arrow.lineTo(x, top + w * 1.7);
    arrow.lineTo(x - w * 0.7, top + w * 0.9);
    arrow.lineTo(x - w * 0.3, top + w * 0.9);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, size * 0.02));
    p.setBrush(kNavy);
    p.drawPath(arrow);
    return picture;
}

// The password the FTP form of the connection would log in with (anonymous FTP asks
// for a mail address). It is a setting of the update program; the check itself does
// not use it.
QString ftpPassword()
{
    const QSettings settings(QStringLiteral("Zarmeti"), QStringLiteral("KUpdate"));
    return settings.value(QStringLiteral("Settings/FTPPassword")).toString();
}

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace

frmDownload::frmDownload(QWidget* parent)
    : QDialog(parent), opener_(openWithDesktop), timeoutMs_(cConnection::kDefaultTimeoutMs)
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Αναβάθμιση από το Internet"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(programPicture(64)));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFixedSize(px(5220), px(3015));
    buildControls();
}

frmDownload::~frmDownload() = default;

void frmDownload::buildControls()
{
    addBand(this, "Label3", kLightOrange, QRect(3492, -36, 3324, 3648));
    addBand(this, "Label2", kOrange, QRect(0, 0, 3972, 444));

    lblAppName_ = addLabel(this, "lblAppName", QStringLiteral("- <AppName> -"), 72, 72, 3360, 300);
    lblAppName_->setAlignment(Qt::AlignCenter);
    lblAppName_->setFont(QFont(QStringLiteral("Tahoma"), 12));
    setTextColour(lblAppName_, Qt::white);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(px(3750), px(75), px(1440), px(1440));
    image->setPixmap(programPicture(px(1440)));

    lblHave_ = addLabel(this, "lblHave", kHaveText, 105, 510);
    lblWait1_ = addLabel(this, "lblWait1", QStringLiteral("Παρακαλώ περιμένετε..."), 105, 750);
    setTextColour(lblWait1_, kNavy);
    lblWait2_ = addLabel(this, "lblWait2", QStringLiteral("Γίνεται αναζήτηση για νεότερη έκδοση..."), 105, 1005);

    txtSource_ = new QLineEdit(this);
    txtSource_->setObjectName(QStringLiteral("txtSource"));
    txtSource_->setReadOnly(true);
    txtSource_->setFont(QFont(QStringLiteral("Tahoma"), 7));
    QPalette grey = txtSource_->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    txtSource_->setPalette(grey);
    txtSource_->setGeometry(px(108), px(1332), px(4980), std::max(px(288), txtSource_->sizeHint().height() - 2));

    lblResult_ = addLabel(this, "lblResult", QStringLiteral("Δεν βρέθηκε νέα έκδοση."), 105, 1725);
    setTextColour(lblResult_, kNavy);
    lblNew_ = addLabel(this, "lblNew", kNewText, 105, 2055);

    auto* ok = addLabel<LinkLabel>(this, "lblOk", QStringLiteral("Πατήστε εδώ για να την κατεβάσετε"), 150, 2400, 3240, 180);
    ok->onClick = [this] { lblOk_Click(); };
    auto* cancel = addLabel<LinkLabel>(this, "lblCancel", QStringLiteral("Άκυρο"), 2925, 2700, 465, 180);
    cancel->onClick = [this] { lblCancel_Click(); };
    for (QLabel* link : {static_cast<QLabel*>(ok), static_cast<QLabel*>(cancel)}) {
        link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColour(link, kLinkBlue);
        // Right-aligned: a text wider than designed grows to the left.
        const int wanted = link->sizeHint().width();
        if (wanted > link->width())
            link->setGeometry(link->geometry().right() + 1 - wanted, link->y(), wanted, link->height());
    }
    lblOk_ = ok;
    lblCancel_ = cancel;
    for (QWidget* hidden : {lblResult_, lblNew_, lblOk_, lblCancel_})
        hidden->hide();
}

void frmDownload::ShowDialog()
{
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    txtSource_->setText(version_check::shownOnOneLine(sRemoteFile));
    txtSource_->setCursorPosition(0);
    setElidedText(lblAppName_, QStringLiteral("- ") + version_check::shownOnOneLine(sAppName) + QStringLiteral(" -"),
                  lblAppName_->width());
    lblHave_->setText(kHaveText + QStringLiteral("%1.%2.%3").arg(iMajor).arg(iMinor).arg(iRevision));
    lblHave_->adjustSize();
    // Let the window paint before the download starts.
    QCoreApplication::processEvents();
}

void frmDownload::Download(bool SilentMode)
{
    silent_ = SilentMode;
    error_ = false;
    closedByUser_ = false;
    version_.clear();
    infoLink_.clear();
    if (!silent_)
        ShowDialog();

    cCon = std::make_unique<cConnection>();
    cCon->setTimeout(timeoutMs_);
    connect(cCon.get(), &cConnection::StatusChanged, this, &frmDownload::onStatusChanged);
    cCon->CreateConnection(false, sServer, QStringLiteral("anonymous"), ftpPassword());

    cRemFile = std::make_unique<cRemoteFile>();
    cRemFile->setMaximumSize(kMaximumInfoFileSize);
    cRemFile->setTimeLimit(timeLimitMs_);
    connect(cRemFile.get(), &cRemoteFile::StatusChanged, this, &frmDownload::onStatusChanged);

    // The private folder, when the check makes its own, goes with everything in it at
    // the end of this function, whichever way it ends.
    std::unique_ptr<QTemporaryDir> privateFolder;
    QString folder = copyFolder_;
    if (folder.isEmpty()) {
        privateFolder = update_folder::makePrivateFolder();
        if (privateFolder)
            folder = privateFolder->path();
    }
    localCopy_ = folder.isEmpty() ? QString() : update_folder::GetFreeUpdateFileName(folder);
    if (localCopy_.isEmpty())
        return failCheck(status_text::kLocalFileError);

    cRemFile->setRemoteFile(sRemoteFile);
    downloading_ = true;
    cRemFile->DownloadFileEx(cCon.get(), localCopy_);
    downloading_ = false;

    if (error_) {
        error_ = false;
        removeLocalCopy();
        if (silent_)
            unload();
        return;
    }
    version_ = mINI::GetINIValue(QStringLiteral("Update"), QStringLiteral("version"), localCopy_);
    infoLink_ = mINI::GetINIValue(QStringLiteral("Update"), QStringLiteral("infolink"), localCopy_);
    removeLocalCopy();
    // A version is digits and dots; a file that says anything else there is no update
    // file, and none of what it says is shown.
    if (!version_check::isWellFormedVersion(version_)) {
        version_.clear();
        infoLink_.clear();
        return failCheck(QStringLiteral("Η αναζήτηση δεν ολοκληρώθηκε επιτυχώς!"));
    }

    const bool newer = IsNewerVersion();
    if ((newer || !silent_) && !closedByUser_)
        showResult(newer);
    else
        unload();
}

void frmDownload::showResult(bool newer)
{
    ShowDialog();
    showOutcome(newer ? QStringLiteral("Βρέθηκε νεότερη έκδοση!") : QStringLiteral("Δεν βρέθηκε νεότερη έκδοση."), kNavy,
                kNewText + version_);
    lblOk_->setVisible(newer);
}

// The waiting texts give way to the outcome, its detail and the "Άκυρο" link.
void frmDownload::showOutcome(const QString& result, const QColor& colour, const QString& detail)
{
    lblWait1_->hide();
    lblWait2_->hide();
    setTextColour(lblResult_, colour);
    lblResult_->setText(result);
    lblResult_->adjustSize();
    setTextToTheRightMargin(lblNew_, version_check::shownOnOneLine(detail));
    for (QLabel* label : {lblResult_, lblNew_, lblCancel_})
        label->show();
}

void frmDownload::failCheck(const QString& description)
{
    removeLocalCopy();
    onStatusChanged(ConnectionStatus::OperationFailed, description);
    error_ = false;
    if (silent_)
        unload();
}

void frmDownload::onStatusChanged(int NewStatus, const QString& sOptionalInfo)
{
    switch (NewStatus) {
    case ConnectionStatus::Connected:
    case ConnectionStatus::OperationStarted:
    case ConnectionStatus::OperationSucceeded:
    case ConnectionStatus::QuerySent:
    case ConnectionStatus::QueryCompleted:
        return;
    default:
        break;
    }
    if (!silent_)
        showOutcome(QStringLiteral("Συγνώμη! Απρόσμενο σφάλμα..."), kRed, sOptionalInfo);
    error_ = true;
}

bool frmDownload::IsNewerVersion() const { return version_check::IsNewerVersion(version_, iMajor, iMinor, iRevision); }

void frmDownload::removeLocalCopy()
{
    if (!localCopy_.isEmpty())
        QFile::remove(localCopy_);
    localCopy_.clear();
}

void frmDownload::unload() { hide(); }

void frmDownload::lblOk_Click()
{
    if (version_check::isOpenableLink(infoLink_) && opener_)
        opener_(QUrl(infoLink_));
}

void frmDownload::lblCancel_Click() { close(); }

void frmDownload::closeEvent(QCloseEvent* event)
{
    // Closed during a check: the download stops, if it has begun, and the window stays
    // closed, whatever the check finds.
    closedByUser_ = true;
    if (downloading_)
        cRemFile->Abort();
    QDialog::closeEvent(event);
}
