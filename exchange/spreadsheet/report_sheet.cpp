#include "exchange/spreadsheet/report_sheet.h"

#include "core/mailbox.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"

namespace ΕντολέςEXCEL {

bool Begin_Report_Save(const std::string& kind, const std::string& title)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    Mailbox().Όνομα_Φύλλου = kind;
    Show_Save_To_Excel();
    if (Mailbox().SaveToSheet_Cancel) {
        Show_Main_Window();
        return false;
    }
    EXCEL_Write_Report_Header(title, Mailbox().Description);
    return true;
}

void End_Report_Save() { Show_Return_Window(); }

bool Begin_Report_Load(const std::string& kind)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    Mailbox().Όνομα_Φύλλου = kind;
    Show_Load_From_Excel();
    return !Mailbox().LoadFromSheet_Cancel;
}

void End_Report_Load() { Show_Main_Window(); }

}  // namespace ΕντολέςEXCEL
