#pragma once
// ReportSheet: what a computation window writes its report sheet with and reads it
// back from, the kind words that name its report sheets ("Όδευση 3" is the third
// traverse saved into a workbook), and the values that cross.
//
// The spreadsheet command set (excel_commands.h) implements it on the open workbook:
// every write starts at the active cell, goes right with each item, goes to column A
// of the next row after a line-break item and leaves the cell after the last item
// active. Rows and columns are one-based (A = 1). Windows see only these members,
// so that a window's test hands in a sheet that records what was written.
//
// Save:  if (sheet.Begin_Report_Save(ReportKind::Όδευση, title)) {
//            … the window's blocks with EXCEL_Write_Formatted / _Styled / _Grid …
//            sheet.End_Report_Save();
//        }
// Load:  if (sheet.Begin_Report_Load(ReportKind::Όδευση)) {
//            … erase the window, EXCEL_Select, EXCEL_Read_Grid …
//        }
//        sheet.End_Report_Load();   // whatever Begin_Report_Load answered

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class tabulon;

namespace ReportKind {
inline const std::string Χωροστ = "Χωροστ.";                   // levelling network
inline const std::string Όδευση = "Όδευση";                    // traverse
inline const std::string ΠλευρικήΟπισθ = "Πλευρική.Οπισθ.";    // multiple resection by distances
inline const std::string ΓωνιακήΟπισθ = "Γωνιακή.Οπισθ.";      // multiple resection by angles
inline const std::string ΓωνιακήΕμπροσθ = "Γωνιακή.Εμπροσθ.";  // multiple intersection
inline const std::string ΣυνΕυθ = "Συν.Ευθ.";                  // straight-line fit
inline const std::string ΣυνΠαρΕυθ = "Συν.Παρ.Ευθ.";           // parallel-lines fit
inline const std::string ΣυνΚαθΕυθ = "Συν.Καθ.Ευθ.";           // perpendicular-lines fit
inline const std::string ΣυνΚυκλ = "Συν.Κυκλ.";                // circle fit
inline const std::string Εμβαδό = "Εμβαδό";                    // polygon areas
inline const std::string Τετράγωνο = "Τετράγωνο";              // city block
inline const std::string Προεπισκόπηση = "Προεπισκόπηση";      // style preview of the options dialog
}  // namespace ReportKind

namespace ΕντολέςEXCEL {

// An item of a writer: a text or a number. The text kLineBreak is a line break.
using Item = std::variant<std::string, double>;
using Items = std::vector<Item>;
inline const std::string kLineBreak = "\r\n";

// A cell's value as the spreadsheet gives it.
using SheetValue = std::variant<std::monostate, double, std::string>;
// The value as text: numbers with "." (never the locale's separator), texts unchanged.
std::string Value_Text(const SheetValue& value);

class ReportSheet {
public:
    virtual ~ReportSheet() = default;

    // Attaches to the open workbook, asking the user to open one while none is open;
    // false when the user gives up.
    virtual bool EXCEL_Connect() = 0;

    // ---- Cursor and cells

    virtual void EXCEL_Select(std::int32_t Row, std::int32_t Col, std::optional<std::int32_t> Row2 = std::nullopt,
                              std::optional<std::int32_t> Col2 = std::nullopt) = 0;
    virtual void EXCEL_Move_Down(std::int32_t N, std::optional<std::int32_t> Col = std::nullopt) = 0;
    virtual void EXCEL_AutoFit_Column(std::optional<std::int32_t> Col = std::nullopt) = 0;
    // The value of the cell (defaults: the active cell's row and column); afterwards the
    // cell to its right is active. A number that shows a fixed count of decimals comes
    // as the text it shows ("1.730"), as the writers wrote it.
    virtual SheetValue EXCEL_Read_Cell(std::optional<std::int32_t> Row = std::nullopt,
                                       std::optional<std::int32_t> Col = std::nullopt) = 0;

    // Style bits of EXCEL_Write_Styled: 1 bold, 2 italic, 4 centred, 8 bottom border;
    // 16 alone: the text in the cell's fill colour (hidden). Bold and italic are set on
    // every written cell, also to false; centring and the border are only added.
    virtual void EXCEL_Write_Styled(std::int32_t StyleCode, const Items& Items) = 0;
    // Writes the items, then formats the written block with report style 0 to 3 of the
    // settings (line number, data, results, other).
    virtual void EXCEL_Write_Formatted(std::int32_t StyleIndex, const Items& Items) = 0;

    // ---- Grid transfers (excel_grid.h tells how texts cross)

    // Copies grid rows 1 … Rows, columns 1 … Cols (−1: all) as a block at the active
    // cell and centres it; the active cell stays.
    virtual void EXCEL_Write_Grid(tabulon& Grid, std::int32_t Cols = -1) = 0;
    // Reads the rows from the active cell down to the first row whose Cols cells are
    // all empty into grid rows 1, 2, … (Rows grows by one per row read); leaves column A
    // of the empty row active and refreshes the grid.
    virtual void EXCEL_Read_Grid(tabulon& Grid, std::int32_t Cols = 3) = 0;
    // Asks with frmSavePoints, then inserts the chosen grid rows as point rows at the
    // active cell's row (the first EXCEL_Point_Columns grid columns each, at most the
    // grid's), on a new sheet if asked. The point grids save 3: code, X and Y.
    virtual void EXCEL_Save_Grid_Points(tabulon& Grid, std::int32_t EXCEL_Point_Columns) = 0;

    // ---- The report sheet's sequences

    // Attaches (false, nothing shown or hidden, when the user gives up), hides the main
    // window, asks with frmSaveToExcel for the kind and, unless cancelled (then the
    // main window is shown again and the answer is false), writes the sheet's header
    // with the title and the typed description; the window's blocks follow from A3.
    virtual bool Begin_Report_Save(const std::string& kind, const std::string& title) = 0;
    // After the blocks: the return window, which brings the main window back.
    virtual void End_Report_Save() = 0;
    // Attaches (false when the user gives up), hides the main window and asks with
    // frmLoadFromExcel; true when the chosen sheet is active and ready to be read.
    virtual bool Begin_Report_Load(const std::string& kind) = 0;
    // Shows the main window again (also after a cancelled or failed attach).
    virtual void End_Report_Load() = 0;
    // Shows the main window again: after blocks that failed, with no return window.
    virtual void Show_Main_Window() = 0;

protected:
    ReportSheet() = default;
    ReportSheet(const ReportSheet&) = default;
    ReportSheet& operator=(const ReportSheet&) = default;
};

}  // namespace ΕντολέςEXCEL
