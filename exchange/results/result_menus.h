#pragma once
// The handlers of the main window's result menus, as free functions: frmMain's
// members of the same names call them with the PopUp_Point its menu was offered, and
// so does the CAD tools window with its own result. Each saves or draws the result it
// is given in the documents it is given.
//
//     result_menus::mnuPoint_Place_Click({excel, acad}, PopUpPointData{x, y, 3}, 1);  // mark the point in the drawing
//
// mnuPoint_Place1: 0 save the point to the workbook, 1 mark it in the drawing.
// mnuLine1:        0 save the line to the workbook, 1 draw it in the drawing.
// mnuDraw_Circle1: draw the circle in the drawing.
// A handler given a value of another form, or an index other than 0 and 1, does
// nothing. Failures of the workbook or the drawing are reported (Report_Error) and
// never leave the handler.

#include "core/popup_point.h"
#include "exchange/command_sets_fwd.h"

#include <QString>
#include <array>
#include <cstdint>

namespace result_menus {

// The command sets of the documents the handlers save to and draw in.
struct Documents {
    ΕντολέςEXCEL::CommandSet& excel;
    ΕντολέςACAD::CommandSet& acad;
};

void mnuPoint_Place_Click(const Documents& documents, const PopUpValue& PopUp_Point, std::int16_t Index);
void mnuLine_Click(const Documents& documents, const PopUpValue& PopUp_Point, std::int16_t Index);
void mnuDraw_Circle_Click(const Documents& documents, const PopUpValue& PopUp_Point);

// The menus' titles and item captions, for the main window that builds them.
inline const QString kPointMenuTitle = QStringLiteral("Ραπορτάρισμα/Αποθήκευση αποτελέσματος");
inline const std::array<QString, 2> kPointMenuItems{QStringLiteral("&Αποθήκευση σημείου στο EXCEL"),
                                                     QStringLiteral("&Ραπορτάρισμα σημείου στο AutoCAD")};
inline const QString kLineMenuTitle = QStringLiteral("Ραπορτάρισμα/Αποθήκευση Ευθείας");
inline const std::array<QString, 2> kLineMenuItems{QStringLiteral("&Αποθήκευση Ευθείας στο EXCEL"),
                                                    QStringLiteral("&Σχεδίαση Ευθείας στο AutoCAD")};
inline const QString kCircleMenuTitle = QStringLiteral("Σχεδίαση κύκλου");
inline const QString kCircleMenuItem = QStringLiteral("Σχεδίαση κύκλου στο AutoCAD");

}  // namespace result_menus
