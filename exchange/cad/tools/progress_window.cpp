/*
 * Shows a strip with a label, a progress bar and an Ok button, and arranges the application
 * windows around it. It does not run the transfer: the code that does sets the tag and works the
 * widgets through the accessors. The tag must be set before Rearrange_Windows, which chooses the
 * window to bring forward by it.
 */
#include "exchange/cad/tools/progress_window.h"

#include "controls/common/control_units.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/spreadsheet/excel_commands.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using control_units::placeInTwips;

ProgressWindow::ProgressWindow(ΕντολέςEXCEL::CommandSet& excel, ΕντολέςACAD::CommandSet& acad, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), excel_(excel), acad_(acad)
{
    setObjectName(QStringLiteral("frmGradient"));
    setWindowTitle(QStringLiteral("Μεταφορά σημείων : Excel -> AutoCAD"));
    // Closing deletes the object, so it must be created with new, and pointers to it or its
    // widgets are not to be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(palette);
    setFixedSize(twips::toPixels(4632), twips::toPixels(720));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    placeInTwips(label1_, 60, 60, 4545, 225);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    placeInTwips(bar_, 60, 330, 3705, 285);
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    // Nothing in this class enables the button again; that is done through cmdOk().
    cmdOk_->setEnabled(false);
    placeInTwips(cmdOk_, 3870, 270, 690, 330);
    connect(cmdOk_, &QPushButton::clicked, this, &QWidget::close);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::Rearrange_Windows()
{
    // "Acad" brings up the sheet window, if one is found. Any other tag, even an empty one,
    // restores the drawing unless the CAD version is an older one.
    if (tag_ == QLatin1String("Acad")) {
        if (QWidget* sheetWindow = excel_.EXCEL_FindWindow()) {
            sheetWindow->showMaximized();
            sheetWindow->raise();
        }
    } else if (!acad_.olderVersion()) {
        acad_.Restore_Drawing_Window();
    }
    // This comes last so that the window raised above does not end up in front of the strip.
    showNormal();
    raise();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Also while Ok is disabled: a failed transfer leaves the window to these keys.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::mousePressEvent(QMouseEvent* event)
{
    // Without a frame there is no title bar to drag, so a press on the strip starts the move. The
    // handle is null until the native window exists.
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
    QWidget::mousePressEvent(event);
}
