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
// the operation without a change; the sheet commands tell why through
// EXCEL_Last_Refusal.

#include "core/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QWidget;

namespace workbook {
class Sheet;
}
namespace workbook_app {
class Application;
}

namespace ΕντολέςEXCEL {

// ---- Connection

// The attached spreadsheet application; replaced by every successful attach,
// nullptr after EXCEL_Release.
extern workbook_app::Application* EXCEL_App;
extern bool EXCEL_Connected;

// Attaches to the open workbook. While none is open it shows the workbook window
// (so that the user can open or start one there) and asks "Ξανά|Άκυρο" until a
// workbook is open or the user gives up (false).
bool EXCEL_Connect();
void EXCEL_Release();
// The workbook window when a workbook is open; nullptr otherwise.
QWidget* EXCEL_FindWindow();
// The active sheet; nullptr when no workbook is open.
workbook::Sheet* EXCEL_ActiveSheet();

// ---- Sheets

enum SheetCommand : std::int32_t {
    kActivate = 0,
    kDelete = 1,
    kAddAndName = 2,
    kClear = 3,
    kExists = 4,
    kRename = 5,
};

// One sheet command; true only for kExists when a sheet of exactly that name
// (case included) exists. The workbook's alert setting is set to DisplayAlerts for
// the command and restored afterwards.
bool EXCEL_Sheet_Command(const std::string& Name, std::int32_t Code, const std::string& NewName = {},
                         bool DisplayAlerts = false);
// Why the last sheet command changed nothing ("" when it did what it was asked).
const std::string& EXCEL_Last_Refusal();

// The answer of EXCEL_Sheets: the names, the empty text (no sheet matched the
// prefix) or a failure (no workbook open, after the error report).
struct SheetList {
    enum class Kind { Names, EmptyText, Failed };
    Kind kind = Kind::Failed;
    std::vector<std::string> names;
    bool isArray() const { return kind == Kind::Names; }
};

// Without a prefix: the active sheet first, then the others in workbook order.
// With a prefix: the sheets whose names begin with it (case included), in order.
SheetList EXCEL_Sheets(const std::optional<std::string>& Prefix = std::nullopt);

// ---- Cursor, cells and report blocks

// An item of a writer: a text or a number. The text kLineBreak is a line break.
using Item = std::variant<std::string, double>;
using Items = std::vector<Item>;
inline const std::string kLineBreak = "\r\n";

// A cell's value as the spreadsheet gives it.
using SheetValue = std::variant<std::monostate, double, std::string>;
// The value as text: numbers with "." (never the locale's separator), texts unchanged.
std::string Value_Text(const SheetValue& value);

void EXCEL_Select(std::int32_t Row, std::int32_t Col, std::optional<std::int32_t> Row2 = std::nullopt,
                  std::optional<std::int32_t> Col2 = std::nullopt);
void EXCEL_Move_Down(std::int32_t N, std::optional<std::int32_t> Col = std::nullopt);
// {row, column} of the active cell; {1, 1} when no workbook is open.
std::array<std::int32_t, 2> EXCEL_ActiveCell_Position();
void EXCEL_AutoFit_Column(std::optional<std::int32_t> Col = std::nullopt);
// The value of the cell (defaults: the active cell's row and column); afterwards the
// cell to its right is active.
SheetValue EXCEL_Read_Cell(std::optional<std::int32_t> Row = std::nullopt,
                           std::optional<std::int32_t> Col = std::nullopt);

// Style bits of EXCEL_Write_Styled: 1 bold, 2 italic, 4 centred, 8 bottom border;
// 16 alone: the text in the cell's fill colour (hidden). Bold and italic are set on
// every written cell, also to false; centring and the border are only added.
void EXCEL_Write_Styled(std::int32_t StyleCode, const Items& Items);
// Writes the items, then formats the written block with report style 0 to 3 of the
// settings (line number, data, results, other).
void EXCEL_Write_Formatted(std::int32_t StyleIndex, const Items& Items);

// The header of a report sheet from the active cell (A1 after the save dialog):
// the title in A1 (italic), the time and date hidden in G1, "Περιγραφή :" in A2
// (bold) and the description in B2; leaves A3 active.
void EXCEL_Write_Report_Header(const std::string& Title, const std::string& Description);
// The time text of G1: the current time, " - ", the current date.
std::string Report_Time_Text();

// ---- Sheet points (code in A, X in B, Y in C)

extern std::int32_t EXCEL_Point_Columns;
extern std::string EXCEL_Points_Sheet;
extern bool EXCEL_Points_Current_Row;
inline const std::string kCanceledSheet = "/Canceled/";

// The first row of the active sheet whose column A holds exactly Code (a number
// cell by its "." text): X from B, Y from C, each by value (a number cell) or read
// with "." from the start of its text (a text cell). Code "False" when there is none.
PointRecord EXCEL_Find_Point(const std::string& Code);
// Inserts a whole row at the active cell's row: Code (made unique in column A: Code,
// then Code0, Code1, …) in A and the values from B on, each rounded to Decimals
// (−1: not rounded; the rounded values go back into Values). The active cell stays,
// so the next coded row goes above this one. Returns the code written ("" when the
// row could not be inserted: no workbook, or the sheet is full).
std::string EXCEL_Insert_Coded_Row(const std::string& Code, std::int16_t Decimals, std::vector<double>& Values);
// Inserts N empty cells in columns A to D at Row (default the active cell's row),
// moving the cells below them down.
void EXCEL_Insert_Rows(std::optional<std::int32_t> Row, std::int16_t N);

}  // namespace ΕντολέςEXCEL
