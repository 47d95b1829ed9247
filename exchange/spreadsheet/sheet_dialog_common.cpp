/*
 * Holds the shared behaviour of the sheet dialogs: their colours and font, their placing, and the
 * event filters that stand in for a title bar and for default buttons. The filters are children of
 * the dialog they serve and live as long as it does. SheetDialog ties the parts together: picking
 * a sheet activates it in the workbook and copies its header into the controls, showing the dialog
 * raises it, and closing it marks the answer as cancelled.
 */
#include "exchange/spreadsheet/sheet_dialog_common.h"

#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "platform/spreadsheet/workbook_app.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace ΕντολέςEXCEL {

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Labels and plain widgets paint with Window, while text fields paint with Base; setting both
    // makes one function serve either sort.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void useLayoutFont(QWidget& widget)
{
    // The twips layout was made for an 8-point font.
    QFont font = widget.font();
    font.setPointSizeF(8);
    widget.setFont(font);
}

void styleSheetDialog(QDialog& dialog, int widthTwips, int heightTwips)
{
    dialog.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog.setFixedSize(twips::toPixels(widthTwips), twips::toPixels(heightTwips));
    useLayoutFont(dialog);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, kDialogYellow);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

// An area of 1000 by 800 at the origin has its centre at (499, 399), so a dialog of 400 by 200
// goes to (299, 299). Its size must be final before the call. With neither a visible main window
// nor a screen it stays where it is.
void centreOnMainWindow(CommandSet& excel, QDialog& dialog)
{
    QRect area;
    if (QWidget* main = excel.Main_Window(); main && main->isVisible())
        area = main->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isEmpty())
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

void bringWorkbookForward(CommandSet& excel)
{
    if (excel.EXCEL_FindWindow())
        excel.application().showWindowMaximized();
}

void bringDialogForward(QDialog& dialog)
{
    dialog.raise();
    dialog.activateWindow();
}

DialogDragger::DialogDragger(QDialog& dialog) : QObject(&dialog), dialog_(dialog) { watch(&dialog); }

void DialogDragger::watch(QWidget* widget) { widget->installEventFilter(this); }

bool DialogDragger::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The native window exists only once the dialog has been created on screen; before that
        // there is nothing to move.
        if (QWindow* window = dialog_.windowHandle())
            window->startSystemMove();
    }
    // The press is passed on, so a watched widget still handles its own clicks.
    return QObject::eventFilter(watched, event);
}

KeyPreview::KeyPreview(QDialog& dialog, std::function<void()> ok, std::function<void()> cancel)
    : QObject(&dialog), ok_(std::move(ok)), cancel_(std::move(cancel))
{
    dialog.installEventFilter(this);
    // The search goes through all levels of children, but a control added later is not watched.
    for (QWidget* child : dialog.findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok_();
            // Returning true consumes the key. Otherwise the dialog's own handling of Enter or Esc
            // would follow and act a second time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int execBesideWorkbook(QDialog& dialog)
{
    // Must be set before exec(), which makes a dialog without a modality block every window of the
    // application.
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

// A refused activation returns before any reading, so the cells of whichever sheet is active are
// not mistaken for this one's header.
SheetHeader showSheet(CommandSet& excel, const QString& name)
{
    SheetHeader header;
    if (excel.EXCEL_Sheet_Command(name.toStdString(), kActivate, {}, false).refused())
        return header;
    header.description = QString::fromStdString(Value_Text(excel.EXCEL_Read_Cell(2, 2)));
    header.date = QString::fromStdString(Value_Text(excel.EXCEL_Read_Cell(1, 7)));
    return header;
}

SheetDialog::SheetDialog(CommandSet& excel, QWidget* parent) : QDialog(parent), excel_(excel) {}

void SheetDialog::placeOkCancel(int left, int top)
{
    cmdOk_ = place(new QPushButton(QStringLiteral("Ok"), this), "cmdOk", left, top, 960, 330);
    cmdCancel_ = place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", left + 990, top, 960, 330);
    cmdOk_->setAutoDefault(false);
    cmdCancel_->setAutoDefault(false);
}

void SheetDialog::showPickedSheet()
{
    const SheetHeader header = showSheet(excel_, cmbSheets_->currentText());
    txtDescription_->setText(header.description);
    lblDate_->setText(header.date);
}

void SheetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringDialogForward(*this);
}

void SheetDialog::closeEvent(QCloseEvent* event)
{
    // Set before the base call, because that call rejects the dialog and done() then reads the
    // flag.
    cancelled_ = true;
    QDialog::closeEvent(event);
}

}  // namespace ΕντολέςEXCEL
