#pragma once
// frmLoadFromExcel: chooses the report sheet of the window's kind from which a
// computation window loads. Lists the sheets whose names begin with the kind word
// in the Όνομα_Φύλλου of the mailbox it is given and answers through its
// LoadFromSheet_Cancel; the chosen
// sheet is left active.

#include "core/mailbox.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"

namespace ΕντολέςEXCEL {

class frmLoadFromExcel : public SheetDialog {
public:
    frmLoadFromExcel(CommandSet& excel, SheetMailbox& mailbox, QWidget* parent = nullptr);

    // Fills the dialog (the activation step). False when no sheet of the kind
    // exists or the listing failed: the error notice has been shown and the load
    // is answered as cancelled.
    bool prepare();

    void done(int result) override;

private:
    void finish(bool cancelled);

    SheetMailbox& mailbox_;
};

// Shows frmLoadFromExcel modally for the kind word in the mailbox's Όνομα_Φύλλου.
void Show_Load_From_Excel(CommandSet& excel, SheetMailbox& mailbox);

}  // namespace ΕντολέςEXCEL
