#pragma once
// frmSaveToExcel: chooses the report sheet into which a computation window saves:
// a new sheet with the next free name of the window's kind, or an existing sheet
// (cleared after a question, and renamed to the free name when it belongs to
// another kind). Answers through the main window's values SaveToSheet_Cancel and
// Description (core/mailbox.h); the chosen sheet is left active with A1 active.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ΕντολέςEXCEL {

// No Q_OBJECT: moc does not read Greek namespace names, and the dialog needs no
// signals or slots of its own.
class frmSaveToExcel : public QDialog {
public:
    explicit frmSaveToExcel(QWidget* parent = nullptr);

    // Fills the dialog from the workbook (the activation step). False when the
    // sheets cannot be listed: the save is then answered as cancelled.
    bool prepare();

    QRadioButton* optSheet0() const { return optNew_; }
    QRadioButton* optSheet1() const { return optExisting_; }
    QComboBox* cmbSheets() const { return cmbSheets_; }
    QLineEdit* txtSheetName() const { return txtSheetName_; }
    QLineEdit* txtDescription() const { return txtDescription_; }
    QLabel* lblDate() const { return lblDate_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onOptionChanged();
    void onSheetPicked();
    void onOk();
    void onCancel();

    QRadioButton* optNew_;
    QRadioButton* optExisting_;
    QLineEdit* txtSheetName_;
    QComboBox* cmbSheets_;
    QLabel* label1_;
    QLineEdit* txtDescription_;
    QLabel* lblDate_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    QString kind_;
    bool cancelled_ = true;
};

// Shows frmSaveToExcel modally for the kind word in Mailbox().Όνομα_Φύλλου.
void Show_Save_To_Excel();

}  // namespace ΕντολέςEXCEL
