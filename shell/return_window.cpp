#include "shell/return_window.h"

#include "controls/common/twips.h"
#include "shell/platform_api.h"
#include "workbench/title_width.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

frmOK::frmOK(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mainWindow_(mainWindow)
    , ok_(new QPushButton(QStringLiteral("&Ok"), this))
{
    setObjectName(QStringLiteral("frmOK"));
    setWindowTitle(QStringLiteral("Αποθήκευση"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(palette);
    setAutoFillBackground(true);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    ok_->setAutoDefault(false);
    // As wide as the window manager needs to show the title, the button in the middle.
    const int width = std::max(twips::toPixels(1428), widthForTitle(windowTitle()));
    const int buttonWidth = twips::toPixels(1005);
    ok_->setGeometry((width - buttonWidth) / 2, twips::toPixels(90), buttonWidth, twips::toPixels(330));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(width, twips::toPixels(492));
    platform_api::Set_On_Top(this, true);  // stays above the spreadsheet while the main window is hidden
}

void frmOK::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        accept();
        return;
    default:
        event->accept();
    }
}

void frmOK::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void frmOK::showEvent(QShowEvent* event)
{
    // Every showing is a use of its own, whose close brings the main window back.
    unloaded_ = false;
    QDialog::showEvent(event);
}

void frmOK::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    Form_Unload();
}

void frmOK::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (mainWindow_)
        platform_api::Restore_Window(mainWindow_, 0);
}
