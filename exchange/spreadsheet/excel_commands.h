#pragma once
// ΕντολέςEXCEL: the only code of the program that talks to the spreadsheet.
//
// The spreadsheet is the program's embedded workbook application
// (platform/spreadsheet): "attached" means that a workbook is open. Every operation
// works on the open workbook's active sheet, using the sheet's active cell as a text
// cursor: a write starts at the active cell, goes right with each item, goes to
// column A of the next row after a line-break item, and leaves the cell after the
// last item active. Rows and columns are one-based (A = 1).
//
// A call that the workbook refuses (a name already taken, no workbook open) ends
// the operation without a change; a sheet command's result tells why.
//
// The command set is one object, CommandSet, that the program keeps for as long as it
// runs (the shell's Workbench owns it); windows and tools receive it and call its
// commands. It carries the connection, the point-row settings and the hooks into
// the shell, so that a test makes a fresh one and sees nothing another left behind.
// The computation windows see only its ReportSheet side (report_sheet.h), which also
// tells the item and value types the writers and readers take.

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "core/records.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/report_sheet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QWidget;
class tabulon;

namespace workbook {
class Sheet;
class Workbook;
}
namespace workbook_app {
class Application;
}

namespace ΕντολέςEXCEL {

// ---- Types the commands use

enum SheetCommand : std::int32_t {
    kActivate = 0,
    kDelete = 1,
    kAddAndName = 2,
    kClear = 3,
    kExists = 4,
    kRename = 5,
};

// What a sheet command did.
struct SheetCommandResult {
    bool exists = false;  // kExists: a sheet of exactly that name exists
    std::string refusal;  // why the command changed nothing; "" when it did what it was asked
    bool refused() const { return !refusal.empty(); }
};

// The answer of EXCEL_Sheets: the names, the empty text (no sheet matched the
// prefix) or a failure (no workbook open, after the error report).
struct SheetList {
    enum class Kind { Names, EmptyText, Failed };
    Kind kind = Kind::Failed;
    std::vector<std::string> names;
    bool isArray() const { return kind == Kind::Names; }
};

// Writes a text the program made into a cell: a number when the text is how the
// program writes that number, or how it shows with a fixed count of decimals
// ("1.730", whose cell then shows three decimals); any other text as it stands. The
// cell shows, and reads back as, the same text; its other formats stay.
void writeTextCell(workbook::Sheet& sheet, int row, int col, const std::string& text);

// The time text of G1: the current time, " - ", the current date.
std::string Report_Time_Text();

// The command set bound to the program's workbook application. It is also the
// spreadsheet's side of a "#code" look-up for the point reader (the shell installs
// it as point_sources::PointSources::spreadsheet), and the report sheet of the
// computation windows.
class CommandSet final : public point_sources::SpreadsheetPoints, public ReportSheet {
public:
    // Bound to the workbook application it works on and to the settings it reads (the
    // report styles), both for as long as it lives.
    CommandSet(workbook_app::Application& app, const ProgramSettingsRecord& settings,
               const messages::MessageSink& sink)
        : app_(app), settings_(settings), sink_(sink)
    {
    }
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    // ---- Connection

    // The attached spreadsheet application; replaced by every successful attach,
    // nullptr after EXCEL_Release.
    workbook_app::Application* EXCEL_App() const { return attached_; }
    // The latest attach succeeded.
    bool EXCEL_Connected() const { return connected_; }

    // Attaches to the open workbook. While none is open it shows the workbook window
    // (so that the user can open or start one there) and asks "Ξανά|Άκυρο" until a
    // workbook is open or the user gives up (false).
    bool EXCEL_Connect() override;
    void EXCEL_Release();
    // The workbook window when a workbook is open; nullptr otherwise.
    QWidget* EXCEL_FindWindow();
    // The active sheet; nullptr when no workbook is open.
    workbook::Sheet* EXCEL_ActiveSheet();

    // ---- Sheets

    // One sheet command; exists is true only for kExists when a sheet of exactly that
    // name (case included) exists. The workbook's alert setting is set to
    // DisplayAlerts for the command and restored afterwards.
    SheetCommandResult EXCEL_Sheet_Command(const std::string& Name, std::int32_t Code, const std::string& NewName = {},
                                           bool DisplayAlerts = false);

    // Without a prefix: the active sheet first, then the others in workbook order.
    // With a prefix: the sheets whose names begin with it (case included), in order.
    SheetList EXCEL_Sheets(const std::optional<std::string>& Prefix = std::nullopt);

    // ---- Cursor, cells and report blocks

    // EXCEL_Select, EXCEL_Move_Down, EXCEL_AutoFit_Column, EXCEL_Read_Cell (a number
    // shown with a fixed count of decimals comes as writeTextCell took it) and the two
    // writers: report_sheet.h.
    void EXCEL_Select(std::int32_t Row, std::int32_t Col, std::optional<std::int32_t> Row2 = std::nullopt,
                      std::optional<std::int32_t> Col2 = std::nullopt) override;
    void EXCEL_Move_Down(std::int32_t N, std::optional<std::int32_t> Col = std::nullopt) override;
    // {row, column} of the active cell; {1, 1} when no workbook is open.
    std::array<std::int32_t, 2> EXCEL_ActiveCell_Position();
    void EXCEL_AutoFit_Column(std::optional<std::int32_t> Col = std::nullopt) override;
    SheetValue EXCEL_Read_Cell(std::optional<std::int32_t> Row = std::nullopt,
                               std::optional<std::int32_t> Col = std::nullopt) override;
    void EXCEL_Write_Styled(std::int32_t StyleCode, const Items& Items) override;
    void EXCEL_Write_Formatted(std::int32_t StyleIndex, const Items& Items) override;

    // The header of a report sheet from the active cell (A1 after the save dialog):
    // the title in A1 (italic), the time and date hidden in G1, "Περιγραφή :" in A2
    // (bold) and the description in B2; leaves A3 active.
    void EXCEL_Write_Report_Header(const std::string& Title, const std::string& Description);

    // ---- Sheet points (code in A, X in B, Y in C)

    // The first row of the active sheet whose column A holds exactly Code (a number
    // cell by its "." text): X from B, Y from C, each by value (a number cell) or read
    // with "." from the start of its text (a text cell). None when there is no such row.
    std::optional<PointRecord> EXCEL_Find_Point(const std::string& Code) override;
    // Inserts a whole row at the active cell's row: Code (made unique in column A: Code,
    // then Code0, Code1, …) in A and the values from B on, each rounded to Decimals
    // (−1: not rounded; the rounded values go back into Values). The active cell stays,
    // so the next coded row goes above this one. Returns the code written ("" when the
    // row could not be inserted: no workbook, or the sheet is full).
    std::string EXCEL_Insert_Coded_Row(const std::string& Code, std::int16_t Decimals, std::vector<double>& Values);
    // Inserts N empty cells in columns A to D at Row (default the active cell's row),
    // moving the cells below them down.
    void EXCEL_Insert_Rows(std::optional<std::int32_t> Row, std::int16_t N);

    // ---- Grid transfers (excel_grid.h tells how texts cross; the three of the
    // report sheet: report_sheet.h)

    void EXCEL_Write_Grid(tabulon& Grid, std::int32_t Cols = -1) override;
    void EXCEL_Read_Grid(tabulon& Grid, std::int32_t Cols = 3) override;
    // Lets the user select points in the workbook window (the prompt window waits),
    // then writes the selection from the grid's last row on, within the grid's columns.
    void EXCEL_Selection_To_Grid(tabulon& Grid);
    void EXCEL_Save_Grid_Points(tabulon& Grid, std::int32_t EXCEL_Point_Columns) override;

    // ---- Report sheets (report_sheet.h tells the sequences)

    bool Begin_Report_Save(const std::string& kind, const std::string& title) override;
    void End_Report_Save() override;
    bool Begin_Report_Load(const std::string& kind) override;
    void End_Report_Load() override;

    // ---- The shell's side (excel_hooks.h)

    // The installed hooks; a hook left empty uses its default.
    ShellHooks& Shell_Hooks() { return hooks_; }
    // Calls through the hooks, falling back to the defaults.
    void Hide_Main_Window();
    void Show_Main_Window() override;
    void Show_Selection_Prompt(const std::string& text);
    void Show_Return_Window();
    QWidget* Main_Window();
    bool Ask_Yes_No(QWidget* parent, const QString& text);

    // The workbook application the commands work on.
    workbook_app::Application& application() { return app_; }
    // The settings the command set reads.
    const ProgramSettingsRecord& settings() const { return settings_; }
    // Where the command set's messages and error reports go.
    const messages::MessageSink& messages() const { return sink_; }

private:
    workbook::Workbook* openWorkbook();

    workbook_app::Application& app_;
    const ProgramSettingsRecord& settings_;
    const messages::MessageSink& sink_;
    ShellHooks hooks_;
    workbook_app::Application* attached_ = nullptr;
    bool connected_ = false;
};

}  // namespace ΕντολέςEXCEL
