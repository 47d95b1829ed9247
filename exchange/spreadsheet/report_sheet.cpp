#include "exchange/spreadsheet/report_sheet.h"

#include "core/mailbox.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"

namespace ΕντολέςEXCEL {

bool CommandSet::Begin_Report_Save(SheetMailbox& mailbox, const std::string& kind, const std::string& title)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    mailbox.Όνομα_Φύλλου = kind;
    Show_Save_To_Excel(*this, mailbox);
    if (mailbox.SaveToSheet_Cancel) {
        Show_Main_Window();
        return false;
    }
    EXCEL_Write_Report_Header(title, mailbox.Description);
    return true;
}

void CommandSet::End_Report_Save() { Show_Return_Window(); }

bool CommandSet::Begin_Report_Load(SheetMailbox& mailbox, const std::string& kind)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    mailbox.Όνομα_Φύλλου = kind;
    Show_Load_From_Excel(*this, mailbox);
    return !mailbox.LoadFromSheet_Cancel;
}

void CommandSet::End_Report_Load() { Show_Main_Window(); }

}  // namespace ΕντολέςEXCEL
