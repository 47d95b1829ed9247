#pragma once
// The report-sheet save and load sequences that every computation window follows,
// and the kind words that name its report sheets ("Όδευση 3" is the third traverse
// saved into a workbook).
//
// Save:  if (excel.Begin_Report_Save(ReportKind::Όδευση, title)) {
//            … the window's blocks with EXCEL_Write_Formatted / _Styled / _Grid …
//            excel.End_Report_Save();
//        }
// Load:  if (excel.Begin_Report_Load(ReportKind::Όδευση)) {
//            … erase the window, EXCEL_Select, EXCEL_Read_Grid …
//        }
//        excel.End_Report_Load();   // whatever Begin_Report_Load answered
//
// (excel is the ΕντολέςEXCEL::CommandSet, which declares the four steps.)

#include "exchange/spreadsheet/excel_commands.h"

#include <string>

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
