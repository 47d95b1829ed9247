#pragma once
// frmLoadFromExcel: chooses the report sheet of the window's kind from which a
// computation window loads. Lists the sheets whose names begin with the kind word it
// is given and returns its answer; the chosen sheet is left active.

#include "exchange/spreadsheet/sheet_dialog_common.h"

#include <string>

namespace ΕντολέςEXCEL {

// The answer of frmLoadFromExcel.
struct LoadFromSheetAnswer {
    // True after "Cancel", Esc or closing, and when no sheet of the kind exists.
    bool LoadFromSheet_Cancel = true;
    // The chosen sheet, now active; empty after a cancel.
    std::string sheet;
};

class frmLoadFromExcel : public SheetDialog {
public:
    frmLoadFromExcel(CommandSet& excel, const std::string& Όνομα_Φύλλου, QWidget* parent = nullptr);

    // Fills the dialog (the activation step). False when no sheet of the kind
    // exists or the listing failed: the error notice has been shown and the load
    // is answered as cancelled.
    bool prepare();

    // What the dialog answered once it has closed (cancelled until then).
    const LoadFromSheetAnswer& answer() const { return answer_; }

    void done(int result) override;

private:
    void finish(bool cancelled);

    std::string kind_;
    LoadFromSheetAnswer answer_;
};

// Shows frmLoadFromExcel modally for the kind word and returns its answer.
LoadFromSheetAnswer Show_Load_From_Excel(CommandSet& excel, const std::string& Όνομα_Φύλλου);

}  // namespace ΕντολέςEXCEL
