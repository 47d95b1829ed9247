#pragma once
// frmSaveToExcel: chooses the report sheet into which a computation window saves:
// a new sheet with the next free name of the window's kind, or an existing sheet
// (cleared after a question, and renamed to the free name when it belongs to
// another kind). Reads the kind word from the mailbox it is given and answers through
// its SaveToSheet_Cancel and Description; the chosen sheet is left active with A1 active.

#include "core/mailbox.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"

#include <QString>

class QRadioButton;

namespace ΕντολέςEXCEL {

class frmSaveToExcel : public SheetDialog {
public:
    frmSaveToExcel(CommandSet& excel, SheetMailbox& mailbox, QWidget* parent = nullptr);

    // Fills the dialog from the workbook (the activation step). False when the
    // sheets cannot be listed: the save is then answered as cancelled.
    bool prepare();

    QRadioButton* optSheet0() const { return optNew_; }
    QRadioButton* optSheet1() const { return optExisting_; }
    QLineEdit* txtSheetName() const { return txtSheetName_; }

    void done(int result) override;

private:
    void onOptionChanged();
    void onOk();
    void onCancel();

    QRadioButton* optNew_;
    QRadioButton* optExisting_;
    QLineEdit* txtSheetName_;
    QLabel* label1_;
    SheetMailbox& mailbox_;
    QString kind_;
};

// Shows frmSaveToExcel modally for the kind word in the mailbox's Όνομα_Φύλλου.
void Show_Save_To_Excel(CommandSet& excel, SheetMailbox& mailbox);

}  // namespace ΕντολέςEXCEL
