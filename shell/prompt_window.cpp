/*
 * Shows a short instruction in a small frameless window, which is placed once at construction and
 * can then be dragged. The Ok button is always there: the width of the window decides whether it
 * can be seen, and its enabled state whether Enter may close the window. Mouse events on the
 * window and on its label end in the same three handlers, which share one drag state.
 */
#include "shell/prompt_window.h"

#include "controls/common/twips.h"
#include "shell/access_key_text.h"
#include "shell/platform_api.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
const QColor kBackground(0xFF, 0xFF, 0xC0);
}

// The main window serves for placement alone and is not made the parent, so Qt does not delete
// this window along with it; the code that creates it owns it.
frmΜηνύματα::frmΜηνύματα(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , label_(new QLabel(this))
    , ok_(new QPushButton(QStringLiteral("&Ok"), this))
{
    setObjectName(QStringLiteral("frmΜηνύματα"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    // The selector matches the object name set above, which keeps the border off the label and the
    // button.
    setStyleSheet(QStringLiteral("#frmΜηνύματα { border: 1px solid #808080; }"));

    label_->setObjectName(QStringLiteral("Label"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setGeometry(twips::toPixels(36), twips::toPixels(36), twips::toPixels(3684), twips::toPixels(408));
    label_->installEventFilter(this);

    ok_->setObjectName(QStringLiteral("cmdOk"));
    ok_->setAutoDefault(false);
    ok_->setDefault(false);
    // The button starts at 3825 twips, past the narrow width of 3780, and ends at 4785, inside the
    // wide one of 4920. Changing the width is therefore enough to hide or show it.
    ok_->setGeometry(twips::toPixels(3825), twips::toPixels(45), twips::toPixels(960), twips::toPixels(330));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(twips::toPixels(kNarrowTwips), twips::toPixels(495));
    QRect area;
    if (mainWindow)
        area = QRect(mainWindow->mapToGlobal(QPoint(0, 0)), mainWindow->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a main window nor a screen the rectangle stays invalid, and the window is not
    // moved.
    if (area.isValid())
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void frmΜηνύματα::Εμφάνιση_OK(bool show)
{
    setFixedWidth(twips::toPixels(show ? kWideTwips : kNarrowTwips));
    ok_->setEnabled(show);
}

void frmΜηνύματα::On_Top(bool on)
{
    if (on)
        platform_api::Set_On_Top(this, true);
}

void frmΜηνύματα::setText(const QString& text)
{
    // The label gets a converted text, so the original is kept for text() to return unchanged.
    text_ = text;
    label_->setText(accessKeyText(text));
}

QString frmΜηνύματα::text() const
{
    return text_;
}

void frmΜηνύματα::keyPressEvent(QKeyEvent* event)
{
    // While the button is disabled Enter goes on to the last line and is swallowed like other
    // keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok_->isEnabled()) {
        ok_->click();
        return;
    }
    event->accept();  // no other key, Esc included, closes the window
}

void frmΜηνύματα::mousePressEvent(QMouseEvent* event)
{
    // Global positions mean the same for events from the window and from the label, whose local
    // coordinates differ.
    if (event->button() == Qt::LeftButton)
        drag_.start(this, event->globalPosition());
}

void frmΜηνύματα::mouseMoveEvent(QMouseEvent* event)
{
    drag_.follow(this, event->globalPosition());
}

void frmΜηνύματα::mouseReleaseEvent(QMouseEvent*)
{
    drag_.stop();
}

bool frmΜηνύματα::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_) {
        switch (event->type()) {
        // Returning true ends the event here; otherwise it could travel on from the label to the
        // window and be handled twice.
        case QEvent::MouseButtonPress: mousePressEvent(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove: mouseMoveEvent(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseButtonRelease: mouseReleaseEvent(static_cast<QMouseEvent*>(event)); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
