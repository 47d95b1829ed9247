#pragma once
// The result hand-over of a computation window: the matching result menu pops up at
// the mouse with the result, which the menu hands to the chosen item's handler as its
// PopUp_Point (either button chooses; the handler runs before the call returns).
//
//     services.offerResult(PopUpPointData{x, y, decimals}, QCursor::pos());
//
// The main window sets its menus mnuPoint_Place1, mnuLine1 and mnuDraw_Circle1 as the
// workbench's result menus at load; until then nothing pops up.

#include "core/popup_point.h"

#include "core/messages.h"

#include <QPoint>
#include <functional>
#include <optional>

namespace mnΠεριβάλλον {

enum class ResultMenu { Point, Line, Circle };

// The menu of a result form; nothing for an empty value.
std::optional<ResultMenu> Result_Menu_Of(const PopUpValue& result);

// Pops up the main window's menu for the form, whose chosen item's handler gets
// PopUp_Point, and returns when the menu has closed.
using ResultMenus = std::function<void(ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint& globalPos)>;

// Pops up the result menu of the result's form at the point (global pixels) with the
// result. An empty result, or no menus, does nothing; a failure that leaves the menus
// is reported to the sink.
void Offer_Result(const ResultMenus& menus, const messages::MessageSink& sink, const PopUpValue& result,
                  const QPoint& globalPos);

}  // namespace mnΠεριβάλλον
