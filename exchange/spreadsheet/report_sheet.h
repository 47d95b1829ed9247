#pragma once
// The report-sheet save and load sequences that every computation window follows,
// and the kind words that name its report sheets ("Όδευση 3" is the third traverse
// saved into a workbook).
//
// Save:  if (ΕντολέςEXCEL::Begin_Report_Save(mailbox, ReportKind::Όδευση, title)) {
//            … the window's blocks with EXCEL_Write_Formatted / _Styled / _Grid …
//            ΕντολέςEXCEL::End_Report_Save();
//        }
// Load:  if (ΕντολέςEXCEL::Begin_Report_Load(mailbox, ReportKind::Όδευση)) {
//            … erase the window, EXCEL_Select, EXCEL_Read_Grid …
//        }
//        ΕντολέςEXCEL::End_Report_Load();   // whatever Begin_Report_Load answered

#include <string>

struct SheetMailbox;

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

// Attaches (false, nothing shown or hidden, when the user gives up), hides the main
// window, asks with frmSaveToExcel for the kind and, unless cancelled (then the main
// window is shown again and the answer is false), writes the sheet's header with
// the title and the typed description; the window's blocks follow from A3.
bool Begin_Report_Save(SheetMailbox& mailbox, const std::string& kind, const std::string& title);
// After the blocks: the return window, which brings the main window back.
void End_Report_Save();

// Attaches (false when the user gives up), hides the main window and asks with
// frmLoadFromExcel; true when the chosen sheet is active and ready to be read.
bool Begin_Report_Load(SheetMailbox& mailbox, const std::string& kind);
// Shows the main window again (also after a cancelled or failed attach).
void End_Report_Load();

}  // namespace ΕντολέςEXCEL
