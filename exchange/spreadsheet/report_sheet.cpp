/*
 * Brackets a report's transfer between attaching to the workbook and bringing the main window
 * back. Attaching comes first, so a user who gives up there never has the main window hidden.
 */
#include "exchange/spreadsheet/report_sheet.h"

#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"

namespace ΕντολέςEXCEL {

bool CommandSet::Begin_Report_Save(const std::string& kind, const std::string& title)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    const SaveToSheetAnswer answer = Show_Save_To_Excel(*this, kind);
    // A cancelled save restores the window itself, since callers skip End_Report_Save after a
    // false answer.
    if (answer.SaveToSheet_Cancel) {
        Show_Main_Window();
        return false;
    }
    EXCEL_Write_Report_Header(title, answer.Description);
    return true;
}

void CommandSet::End_Report_Save() { Show_Return_Window(); }

bool CommandSet::Begin_Report_Load(const std::string& kind)
{
    if (!EXCEL_Connect())
        return false;
    Hide_Main_Window();
    // A cancel leaves the main window hidden, which is why End_Report_Load has to follow either
    // answer.
    return !Show_Load_From_Excel(*this, kind).LoadFromSheet_Cancel;
}

void CommandSet::End_Report_Load() { Show_Main_Window(); }

}  // namespace ΕντολέςEXCEL
