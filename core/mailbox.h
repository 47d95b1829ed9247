#pragma once
// The workbench's hand-over values between a computation window and the spreadsheet
// sheet dialogs: the window writes the kind word before it opens a dialog and reads
// the answers after the modal dialog has closed.

#include <string>

struct SheetMailbox {
    std::string Όνομα_Φύλλου;         // kind word of the calling window, e.g. "Όδευση"
    std::string Description;          // description typed in the save dialog
    bool SaveToSheet_Cancel = false;  // the save dialog was cancelled
    bool LoadFromSheet_Cancel = false;  // the load dialog was cancelled
};

