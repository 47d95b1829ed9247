/*
 * Shows the start picture over a main window that it has disabled and loaded, and hands the input
 * back on closing. The timer and the keys both end in close(), whose event runs Form_Unload() for
 * the clean-up. The mouse has no handler here.
 */
#include "shell/splash_window.h"

#include "controls/common/twips.h"
#include "shell/desktop.h"
#include "shell/glyph_icons.h"
#include "shell/main_window.h"
#include "shell/program_info.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

frmSplash::frmSplash(Desktop& desktop, frmMain* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , desktop_(desktop)
    , mainWindow_(mainWindow)
    , timer_(new QTimer(this))
    , version_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // Disabling the main window loads it first, as the whole of the start relies on.
    if (mainWindow_) {
        mainWindow_->setEnabled(false);
        mainWindow_->MDIForm_Load();
    }
    setCursor(Qt::WaitCursor);
    setFocusPolicy(Qt::StrongFocus);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture = glyph_icons::splashPicture();
    image->setPixmap(picture);
    image->move(0, 0);
    image->resize(picture.size());
    setFixedSize(picture.size());

    version_->setObjectName(QStringLiteral("lblVersion"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.4);
    font.setBold(true);
    version_->setFont(font);
    QPalette palette = version_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    version_->setPalette(palette);
    version_->setText(program_info::Version_Text());
    version_->adjustSize();
    version_->move(168, twips::toPixels(45));
    version_->raise();  // above the picture

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    timer_->setInterval(kShowMilliseconds);
    connect(timer_, &QTimer::timeout, this, &QWidget::close);
    // The time starts after the main window's load above, so a slow load does not shorten it.
    timer_->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres within the area that panels leave free: a 400 x 300 picture on 1920 x 1080 goes
        // to (959, 539) - (199, 149) = (760, 390).
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

bool frmSplash::closesOnKey(const QKeyEvent& event)
{
    // Shift, the arrows and the function keys give no text and leave the splash open. Tab gives a
    // text, but a control character outside the list below, so it does not close it either.
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c.isPrint() || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x1b)
           || c == QChar(0x08);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    if (closesOnKey(*event)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmSplash::showEvent(QShowEvent* event)
{
    // The main window behind comes up active under a window manager: the splash takes
    // the keyboard so that the first key closes it wherever the focus is.
    QWidget::showEvent(event);
    grabKeyboard();
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmSplash::Form_Unload()
{
    // A second close event must not play the sound again, nor enable a main window that something
    // else has disabled since.
    if (unloaded_)
        return;
    unloaded_ = true;
    // After a close by key the timeout would otherwise still come and call close() again.
    timer_->stop();
    releaseKeyboard();
    desktop_.Play_Sound({}, kClosingSound);
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}
