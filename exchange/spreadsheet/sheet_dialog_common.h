#pragma once
// What the report-sheet save and load dialogs share: their look, their place,
// dragging them without a title bar, and showing a sheet's description and date.

#include "controls/common/twips.h"

#include <QColor>
#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QWidget;

namespace ΕντολέςEXCEL {

class CommandSet;

inline const QColor kDialogYellow{0xFF, 0xFF, 0xC0};  // &H00C0FFFF&
inline const QColor kDescriptionCyan{0x00, 0xFF, 0xFF};  // &H00FFFF00&

// Names a control and places it at a position and size given in twips.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                        twips::toPixels(height));
    return widget;
}

// The font the twips layout was made for.
void useLayoutFont(QWidget& widget);

// Borderless tool window on top, light yellow, of the given size in twips.
void styleSheetDialog(QDialog& dialog, int widthTwips, int heightTwips);
// Centres the dialog on the main window's inner area (or on the screen).
void centreOnMainWindow(CommandSet& excel, QDialog& dialog);
// Puts the workbook window maximised in front (before the dialog is shown), and
// the dialog in front of it (when it shows; it stays on top).
void bringWorkbookForward(CommandSet& excel);
void bringDialogForward(QDialog& dialog);
// A left-button press on the watched widgets starts moving the dialog's window.
class DialogDragger : public QObject {
public:
    explicit DialogDragger(QDialog& dialog);
    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& dialog_;
};

// The form sees the keys first: Enter acts as Ok and Esc as Cancel wherever the
// focus is inside the dialog.
class KeyPreview : public QObject {
public:
    KeyPreview(QDialog& dialog, std::function<void()> ok, std::function<void()> cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> ok_;
    std::function<void()> cancel_;
};

// Shows a sheet dialog modally for the program's windows only: modal to the main
// window, so that the workbook window stays usable while the dialog waits.
int execBesideWorkbook(QDialog& dialog);

// Activates the sheet and reads its description (B2) and save date (G1); a sheet
// without a header gives empty texts.
struct SheetHeader {
    QString description;
    QString date;
};
SheetHeader showSheet(CommandSet& excel, const QString& name);

// The widget's background colour.
void setBackground(QWidget* widget, const QColor& colour);

// What both sheet dialogs are made of: the list of sheets, the picked sheet's
// description and date, Ok and Cancel, and the answer kept until the dialog is
// done. Closing the window answers Cancel; showing it brings it in front.
// No Q_OBJECT: moc does not read Greek namespace names, and the dialogs need no
// signals or slots of their own.
class SheetDialog : public QDialog {
public:
    QComboBox* cmbSheets() const { return cmbSheets_; }
    QLineEdit* txtDescription() const { return txtDescription_; }
    QLabel* lblDate() const { return lblDate_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    SheetDialog(CommandSet& excel, QWidget* parent);

    // Ok and Cancel side by side from the given twips. Enter and Esc are the
    // dialog's own keys, never a button's default.
    void placeOkCancel(int left, int top);
    // Activates the sheet picked in the list and shows its description and date.
    void showPickedSheet();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    CommandSet& excel_;
    QComboBox* cmbSheets_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool cancelled_ = true;
};

}  // namespace ΕντολέςEXCEL
