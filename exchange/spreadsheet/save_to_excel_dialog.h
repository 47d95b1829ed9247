#pragma once
// frmSaveToExcel: chooses the report sheet into which a computation window saves:
// a new sheet with the next free name of the window's kind, or an existing sheet
// (cleared after a question, and renamed to the free name when it belongs to
// another kind). It is given the kind word and returns its answer; the chosen sheet
// is left active with A1 active.

#include "exchange/spreadsheet/sheet_dialog_common.h"

#include <QString>
#include <string>

class QRadioButton;

namespace ΕντολέςEXCEL {

// The answer of frmSaveToExcel.
struct SaveToSheetAnswer {
    // True after "Cancel", Esc or closing, and when the sheets could not be listed.
    bool SaveToSheet_Cancel = true;
    // The description typed, handed over also after a cancel.
    std::string Description;
};

class frmSaveToExcel : public SheetDialog {
public:
    frmSaveToExcel(CommandSet& excel, const std::string& Όνομα_Φύλλου, QWidget* parent = nullptr);

    // Fills the dialog from the workbook (the activation step). False when the
    // sheets cannot be listed: the save is then answered as cancelled.
    bool prepare();

    QRadioButton* optSheet0() const { return optNew_; }
    QRadioButton* optSheet1() const { return optExisting_; }
    QLineEdit* txtSheetName() const { return txtSheetName_; }

    // What the dialog answered once it has closed (cancelled until then).
    const SaveToSheetAnswer& answer() const { return answer_; }

    void done(int result) override;

private:
    void onOptionChanged();
    void onOk();
    void onCancel();

    QRadioButton* optNew_;
    QRadioButton* optExisting_;
    QLineEdit* txtSheetName_;
    QLabel* label1_;
    QString kind_;
    SaveToSheetAnswer answer_;
};

// Shows frmSaveToExcel modally for the kind word and returns its answer.
SaveToSheetAnswer Show_Save_To_Excel(CommandSet& excel, const std::string& Όνομα_Φύλλου);

}  // namespace ΕντολέςEXCEL
