#pragma once
// The result hand-over of a computation window: the result goes into the workbench's
// PopUp_Point, the matching result menu pops up at the mouse (either button chooses;
// the item's handler runs before the call returns), and PopUp_Point is emptied
// afterwards, whatever was chosen.
//
//     mnΠεριβάλλον::Offer_Result(workbench, PopUpPointData{x, y, decimals}, QCursor::pos());
//
// The main window sets its menus mnuPoint_Place1, mnuLine1 and mnuDraw_Circle1 as the
// workbench's result menus at load; until then nothing pops up.

#include "core/popup_point.h"

#include <QPoint>
#include <functional>
#include <optional>

class Workbench;

namespace mnΠεριβάλλον {

enum class ResultMenu { Point, Line, Circle };

// The menu of a result form; nothing for an empty value.
std::optional<ResultMenu> Result_Menu_Of(const PopUpValue& result);

// Pops up the main window's menu for the form and returns when it has closed.
using ResultMenus = std::function<void(ResultMenu menu, const QPoint& globalPos)>;

// Fills the workbench's PopUp_Point, pops up its result menu of the result's form at
// the point (global pixels) and empties PopUp_Point when the menu has closed. An
// empty result, or a workbench without menus, does nothing.
void Offer_Result(Workbench& workbench, const PopUpValue& result, const QPoint& globalPos);

}  // namespace mnΠεριβάλλον
